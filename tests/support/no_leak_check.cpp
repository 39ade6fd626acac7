// Linked into sanitizer builds of the test programs that drive Mesa's GL through SDL: the
// driver keeps allocations until the process ends and reports them from an unloaded module,
// where no suppression can name them. Address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
