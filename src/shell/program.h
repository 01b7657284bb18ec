// The program itself: start-up, the command loop and the ending.
#pragma once

// Runs KELVORAN on the active platform backend; returns the exit status.
int run_kelvoran();
