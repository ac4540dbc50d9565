// A stand-in for the gradient plug-in in the view tests. Get_BMP answers what
// the environment variable VEXTOR_TEST_GET_BMP says (0 when unset); the test
// writes the gradient image itself. Built without VEXTOR_WITH_GET_BMP it has
// no such export.

#include <cstdlib>

#ifdef VEXTOR_WITH_GET_BMP
extern "C" __attribute__((visibility("default"))) unsigned char Get_BMP()
{
    const char* answer = std::getenv("VEXTOR_TEST_GET_BMP");
    return static_cast<unsigned char>(answer ? std::atoi(answer) : 0);
}
#else
extern "C" __attribute__((visibility("default"))) int Get_Nothing()
{
    return 0;
}
#endif
