// Aspects by their orbs: the lines in the European wheel and the
// aspectarium grid (A).
#pragma once

#include "charts/wheel.h"

enum class Aspect { None, Conjunction, Sextile, Square, Trine, Opposition };

// Half the orb, rounded to the nearest integer, halves to even (10 -> 5, 5 -> 2).
int half_orb(int orb);
// Angular distance of two longitudes rounded likewise.
int aspect_separation(float a, float b);
// The first kind, in the order above, within half_orb of its exact angle.
Aspect aspect_kind(int separation, int half_orb);
// The stroke text of an aspect for the aspectarium ("" for None).
const char* aspect_stroke(Aspect aspect);

// Lines between the anchors of aspected bodies and to the Ascendant (12) and
// Midheaven (13) points, with the radix orb in effect.
void draw_aspect_lines(const AspectAnchors& anchors, const float* inner, float ascendant,
                       float midheaven);
// A: the aspect grid over the lower data frame; waits for a key, restores.
void show_aspectarium();
