// A stand-in for the plot-file plug-in in the document's tests: Get_PLT
// answers what the test set (1, "picture written", at load).

namespace {
int g_result = 1;
} // namespace

extern "C" __attribute__((visibility("default"))) int Get_PLT()
{
    return g_result;
}

extern "C" __attribute__((visibility("default"))) void Stub_SetResult(int result)
{
    g_result = result;
}
