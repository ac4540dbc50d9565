// A stand-in plug-in for the loader's tests: one export, as a picture
// browser plug-in has it.

extern "C" __attribute__((visibility("default"))) const char* Get_PicStr()
{
    return "/pictures/test plugin.pic";
}
