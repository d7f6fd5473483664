#pragma once
// The program's entry: start-up, keywords, and the modes in their order.

namespace dvbullet {

int RunProgram(int argc, char** argv);

}  // namespace dvbullet
