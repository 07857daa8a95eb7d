// make-demo-data <folder>: writes the demo data set into the folder.
#include "DemoData.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!WriteDemoData(argv[1], error))
    {
        std::fprintf(stderr, "make-demo-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
