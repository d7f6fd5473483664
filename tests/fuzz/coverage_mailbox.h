#pragma once
// Coverage of a forked child, brought back to the fuzzing process: the child
// copies its coverage counters into memory shared with the parent as it
// exits, and the parent folds them into its own, which libFuzzer reads.

// Once, before the first fork.
void OpenCoverageMailbox();
// In the parent, before each fork: forget the last child's counters.
void ClearCoverageMailbox();
// In the child: send the counters when the child exits normally.
void SendCoverageAtExit();
// In the parent, after the child ended: fold in what it sent, if anything.
void TakeCoverageFromMailbox();
