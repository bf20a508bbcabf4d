/*
 * Hands the whole process over to run_clipboard_keeper and returns its result.
 */
#include "session/clipboard_keeper.h"

int main(int argc, char** argv)
{
    return run_clipboard_keeper(argc, argv);
}
