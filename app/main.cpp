/*
 * Passes only argv[0] on; RunApplication's result becomes the exit code.
 */
#include "app/application.h"

int main(int, char** argv) { return brenvix::RunApplication(argv[0]); }
