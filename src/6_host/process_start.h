#pragma once
// The first things the program does, before it opens anything.

// Opens /dev/null on each of standard input, output and error that is
// closed, so that no file the program opens can take their numbers and
// receive what is written to them.
void SecureStandardDescriptors();

// A write into a pipe whose reader has gone, or past the file size limit,
// fails with EPIPE or EFBIG instead of ending the program, so it is
// reported and cleaned up like any other failed write.
void IgnoreWriteSignals();
