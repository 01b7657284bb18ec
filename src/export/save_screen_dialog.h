// The G command: asks for a file name and saves the screen under it.
#pragma once

void save_screen_dialog();
