// numio-test: the demonstration program NumIO-Test (see main.h).
#include "demo/main.h"

int main(int argc, char** argv) { return demo::ProgramMain(argc, argv); }
