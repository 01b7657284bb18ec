// The settings file DEFAULT.DTA: one person's place and the three aspect orbs,
// as "key = value" text lines. Found whatever the case of its name.
#pragma once

// Start-up: built-in defaults, then the file (created with the defaults when
// missing), today's date and time when the file has none, then the first
// positions and houses of ActiveRecord.
void load_defaults();
// Reads the file into ActiveRecord (D.MM values as written) and the orbs.
// Unusable values leave their setting as it was.
void read_default_file();
// Writes the file from ActiveRecord and the orbs; with show, lists what was
// written. A failed write is reported and leaves the old file whole.
void write_default_file(bool show);
