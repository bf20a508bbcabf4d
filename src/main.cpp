#include "app/splash.h"

int main(int argc, char** argv)
{
    return run_velquin(argc, argv);
}
