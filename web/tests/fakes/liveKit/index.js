// The kit for the Assistant tools' tests: the real Remote Script in its fake
// Live, reached the way the plug-in reaches it, plus stand-ins that record.
//
//   const at = fakeLiveSuite('assistant_tools.json'); // one per test file
//   await at.cmd('get_tracks');                   // the script's own answer
//   createToolbox({ send: at.send, makers, clock: fakeClock() })  // tools over it
//   await at.live.op('add_track', { index: 0 });  // the producer edits the set
//   (await at.live.op('journal')).journal         // what changed in Live
//   at.sent                                       // every command sent
//
// startFakeLive and scriptTransport are the two halves, for a test that
// needs its own lifetime (the fixtures are in live/tests/fake_live/sets).
// commandRecorder({replies}) answers as the script would without Live and
// keeps every call: pass its send where a transport's goes. fakeClock() is
// the {now, sleep} the waiting routines take: sleep moves time at once.
// bindLiveCommands(page, send) (browser tests) routes the page's
// tessivaLive command action to send. rampProblem(live, …) checks a ramp a
// pass recorded (the fake's tick_clock and recorded_automation ops).
export { fixturePath, startFakeLive } from './fakeLive.js';
export { fakeLiveSuite } from './suite.js';
export { scriptTransport } from './scriptTransport.js';
export { commandRecorder } from './recorder.js';
export { fakeClock } from './fakeClock.js';
export { bindLiveCommands } from './chromiumBinding.js';
export { rampProblem } from './recordedRamp.js';
