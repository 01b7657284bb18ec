#!/bin/sh
# A test program's listing as gtest writes it for a case without a PrintTo,
# for the test that shows the name check failing.
echo "Cases/Sample."
echo "  Works/readable  # GetParam() = a case in words"
echo "  Works/1  # GetParam() = 24-byte object <EB-C5 00-00 01-00 00-00>"
