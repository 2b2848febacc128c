// The kit for the Assistant tools' tests: the real Remote Script in its fake
// Live, reached the way the plug-in reaches it, plus stand-ins that record.
//
//   const live = await startFakeLive({ set: fixturePath('assistant_tools.json') });
//   const transport = await scriptTransport(live.scriptPort);
//   const box = createToolbox({ send: transport.send, clock: fakeClock() });
//   await box.cmd('get_tracks');                  // the script's own answer
//   await live.op('add_track', { index: 0 });     // the producer edits the set
//   (await live.op('journal')).journal            // what changed in Live
//   afterAll: transport.close(); await live.stop();
//
// commandRecorder({replies}) answers as the script would without Live and
// keeps every call: pass its send where a transport's goes. fakeClock() is
// the {now, sleep} the waiting routines take: sleep moves time at once.
// bindLiveCommands(page, send) (browser tests) routes the page's
// tessivaLive command action to send.
export { fixturePath, startFakeLive } from './fakeLive.js';
export { scriptTransport } from './scriptTransport.js';
export { commandRecorder } from './recorder.js';
export { fakeClock } from './fakeClock.js';
