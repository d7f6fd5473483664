#pragma once
// The program's entry: start-up, keywords, and the modes in their order.
int RunProgram(int argc, char** argv);
