// FluidSynth loads SoundFont samples with OpenMP. libgomp is not built for ThreadSanitizer, so its
// own synchronisation is invisible to it and every team it starts is reported as racing. Only
// ThreadSanitizer reads this function; other builds carry it unused.
extern "C" const char* __tsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier): the runtime's hook
  return "called_from_lib:libgomp.so\n"
         "race:libgomp.so\n";
}
