// The derived charts drawn from their computed slots: the solar return and
// the transit in their three styles, the progressed and the directed chart.
// Each sets chart_kind (and TwoRingFlag) as its command does; none asks
// anything, so the caller checks first that the option was computed.
#pragma once

// Style 1 European with the natal bodies outside, 2 Western, 3 alto-azimuth.
void draw_solar_return_chart(int style);
// Style 1 comparative (natal houses inside, transits outside), 2 actual
// (the transit alone, Western), 3 alto-azimuth.
void draw_transit_chart(int style);
// The European wheel of the progressed (directed) bodies and houses with the
// natal bodies outside, drawn with the progression (direction) orb; the
// header names the age. The directed chart adds its houses table.
void draw_progressed_chart(int age);
void draw_directed_chart(int age);

