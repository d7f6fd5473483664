#pragma once
// New bulletin files not yet put in place. However the program ends before
// they are (an early exit code, a termination signal), they are removed, so
// no half-written bulletin is ever left behind.
#include <string>

void RememberUnfinished(const std::string& hostPath);
void ForgetUnfinished(const std::string& hostPath);
