// With main_loop_web.cpp: once main() has handed the frames to the browser, the stack pointer
// goes back below the frames that the main loop still uses (RunMainLoop explains why). postRun
// runs right after main() returns, before any event can call in.
Module['postRun'] = Module['postRun'] || [];
if (typeof Module['postRun'] === 'function') Module['postRun'] = [Module['postRun']];
Module['postRun'].unshift(function () {
  if (Module['rcLoopStack']) stackRestore(Module['rcLoopStack']);
});
