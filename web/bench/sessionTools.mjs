// node bench/sessionTools.mjs: what the session, mixer and arrangement tools
// cost in Live round trips (on a recorder and the fake clock), and how long
// an automation pass's tool takes to answer once the pass has ended (the
// fake clock's figure, then one pass on the fake Live in real time).
import { makeAssistantCommand } from '../src/assistant/tools/framework/assistantCommand.js';
import { makeAutomateArrangement } from '../src/assistant/tools/arrangement/automateArrangement.js';
import { makeMeters } from '../src/assistant/tools/mixer/meters.js';
import { makeMixer } from '../src/assistant/tools/mixer/mixer.js';
import { pageClock } from '../src/assistant/tools/shared/clock.js';
import { fakeClock } from '../tests/fakes/liveKit/fakeClock.js';
import { fixturePath, startFakeLive } from '../tests/fakes/liveKit/fakeLive.js';
import { commandRecorder } from '../tests/fakes/liveKit/recorder.js';
import { scriptTransport } from '../tests/fakes/liveKit/scriptTransport.js';

const any = (types) => Object.fromEntries(types.map((type) => [type, {}]));

// mixer: a volume, a pan and three sends on a return found by name.
{
  const recorder = commandRecorder({ ...any(['set_track_volume', 'set_track_pan', 'set_send']), get_tracks: { returns: [{ index: 0, name: 'Reverb' }] } });
  await makeMixer({ cmd: makeAssistantCommand(recorder.send) }).run({ track_index: 1, volume_db: -3, pan: 0.2, sends: [{ send_index: 0 }, { send_index: 1, db: -6 }, { send_index: 2, db: -20 }] });
  console.log(`mixer, volume + pan + three sends: ${recorder.calls.length} commands (${recorder.types().join(', ')})`);
  const byName = commandRecorder({ ...any(['set_send']), get_tracks: { returns: [{ index: 0, name: 'Reverb' }] } });
  await makeMixer({ cmd: makeAssistantCommand(byName.send) }).run({ return_name: 'reverb', sends: [{}, {}, {}] });
  console.log(`mixer, three sends on a return by name: ${byName.calls.length} commands`);
}

// meters: samples a second of listening.
for (const seconds of [0.25, 2, 10]) {
  const recorder = commandRecorder({ get_tracks: { tracks: [] }, get_all_meters: { tracks: [], master: 0 } });
  await makeMeters({ cmd: makeAssistantCommand(recorder.send), clock: fakeClock() }).run({ seconds });
  const samples = recorder.types().filter((t) => t === 'get_all_meters').length;
  console.log(`meters ${seconds} s: ${samples} samples (${(samples / seconds).toFixed(2)} a second), ${recorder.calls.length} commands`);
}

// Polls per pass, and the wait from the pass's end to the answer, on the fake clock.
{
  const rows = [];
  for (let tenths = 10; tenths <= 200; tenths += 7) {
    const seconds = tenths / 10;
    const clock = fakeClock();
    let endsAt = 0;
    const recorder = commandRecorder({
      start_automation_pass: () => {
        endsAt = clock.now() + seconds * 1000;
        return { recording: true, seconds };
      },
      get_automation_pass: () => (clock.now() < endsAt ? { state: 'recording' } : { state: 'done', ended: 'done', lanes: [{ parameter: 'x', moves: 3 }] }),
    });
    await makeAutomateArrangement({ cmd: makeAssistantCommand(recorder.send), clock }).run({ track_index: 0, parameter: 'x', points: [{ time: 0, value: 0 }, { time: 8, value: 1 }] });
    rows.push({ seconds, polls: recorder.types().filter((t) => t === 'get_automation_pass').length, lag: clock.now() - endsAt });
  }
  const lags = rows.map((r) => r.lag);
  console.log(`passes of 1 to 20 s (fake clock): ${rows.map((r) => `${r.seconds} s ${r.polls} polls`).join(', ')}`);
  console.log(`  pass end to answer: mean ${(lags.reduce((a, b) => a + b, 0) / lags.length).toFixed(0)} ms, max ${Math.max(...lags)} ms`);
}

// One pass on the fake Live, in real time: 8 beats at 480 BPM (1 s).
{
  const live = await startFakeLive({ set: fixturePath('session_tools.json') });
  const transport = await scriptTransport(live.scriptPort);
  const cmd = makeAssistantCommand((type, params) => transport.send(type, params));
  await cmd('set_tempo', { tempo: 480 });
  await live.op('tick_clock', { on: true });
  let startedAt = 0;
  let seconds = 0;
  const timed = async (type, params) => {
    const reply = await cmd(type, params);
    if (type === 'start_automation_pass') {
      startedAt = performance.now();
      seconds = reply.seconds;
    }
    return reply;
  };
  const lags = [];
  for (let run = 0; run < 5; run += 1) {
    await makeAutomateArrangement({ cmd: timed, clock: pageClock }).run({ track_index: 1, device_index: 1, parameter: 'Frequency', from: 0.2, to: 0.9, start: 8, end: 16, preroll: 0 });
    lags.push(performance.now() - startedAt - seconds * 1000);
  }
  console.log(`fake Live, a ${seconds} s pass, 5 runs: answer ${lags.map((l) => l.toFixed(0)).join(', ')} ms after the range's planned end (the pass itself ends 0.25 beats and a tick later)`);
  transport.close();
  await live.stop();
}
