// automate_arrangement and bounce: what they start, how they wait, and the
// warning when a pass recorded nothing; on the fake Live, a real pass.
import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeClock, fakeLiveSuite, rampProblem } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { pageClock } from '../shared/clock.js';
import { makeAutomateArrangement } from './automateArrangement.js';
import { makeBounce } from './bounce.js';

const POINTS = [{ time: 32, value: 0.2 }, { time: 40, value: 0.8 }];
const ADVICE = '. Most often Live was played, stopped or the playhead moved during the pass, or the points hold one value over the range. Check the lane in Live, then run it again with the transport left alone.';

function passes(done) {
  const recorder = commandRecorder({
    start_automation_pass: { recording: true, seconds: 2, lanes: [] },
    start_bounce: { recording: true, seconds: 1.5, bounce: { track_index: 6 } },
    get_automation_pass: (params, calls) => (calls.filter((c) => c.type === 'get_automation_pass').length < 3 ? { state: 'recording' } : done),
  });
  const clock = fakeClock();
  const context = { cmd: makeAssistantCommand(recorder.send), clock };
  return { recorder, clock, automate: makeAutomateArrangement(context), bounce: makeBounce(context) };
}

const started = (recorder, type) => recorder.calls.find((c) => c.type === type).params;

describe('automate_arrangement', () => {
  it('passes top-level start and end only with a lanes list', async () => {
    const single = passes({ state: 'done', ended: 'done', lanes: [{ parameter: 'Cutoff', moves: 9 }] });
    await single.automate.run({ track_index: 3, device_index: 1, parameter: 'Cutoff', points: POINTS, start: 0, end: 64, preroll: 0 });
    expect(started(single.recorder, 'start_automation_pass')).toEqual({
      track_index: 3, preroll: 0, lanes: [{ device_index: 1, parameter: 'Cutoff', points: POINTS }],
    });
    const listed = passes({ state: 'done', ended: 'done', lanes: [] });
    await listed.automate.run({ track_index: -1, start: 0, end: 16, lanes: [{ mixer: 'Mixer', parameter: 'Tempo', points: POINTS }, {}] });
    const params = started(listed.recorder, 'start_automation_pass');
    expect([params.start, params.end, params.lanes.length]).toEqual([0, 16, 2]);
    expect(params.lanes[1].points.at(-1)).toEqual({ time: 4, value: 1 });
  });

  it('waits for the pass, lays its last reply over the start reply, and warns about lanes with no moves', async () => {
    const { recorder, clock, automate } = passes({
      state: 'done', ended: 'stopped', lanes: [{ parameter: 'Cutoff', moves: 0 }, { parameter: 'Volume', moves: 4 }, { parameter: 'Pan' }],
    });
    const result = await automate.run({ track_index: 0, lanes: [{ parameter: 'Cutoff', points: POINTS }] });
    expect(recorder.types()).toEqual(['start_automation_pass', 'get_automation_pass', 'get_automation_pass', 'get_automation_pass']);
    expect(clock.slept).toEqual([500, 500, 500]);
    expect(result).toMatchObject({ recording: true, seconds: 2, state: 'done', ended: 'stopped' });
    expect(result.warning).toBe(`Nothing was recorded on Cutoff, Pan (the pass stopped)${ADVICE}`);
  });

  it('says nothing of how the pass ended when it ended by itself', async () => {
    const { automate } = passes({ state: 'done', ended: 'done', lanes: [{ parameter: 'Cutoff', moves: 0 }] });
    expect((await automate.run({ track_index: 0, parameter: 'Cutoff', points: POINTS })).warning).toBe(`Nothing was recorded on Cutoff${ADVICE}`);
  });
});

describe('bounce', () => {
  it.each([
    [{ track_index: 2, start: 0, end: 8 }, { track_index: 2, start: 0, end: 8 }],
    [{ mix: true, track_index: 2, start: 4, end: 'x', channel: 'Pre FX', name: 'Print', preroll: 1 },
      { mix: true, start: 4, end: 16, channel: 'Pre FX', name: 'Print', preroll: 1 }],
  ])('%j starts %j', async (input, params) => {
    const { recorder, bounce } = passes({ state: 'done', ended: 'done', recorded: { clips: [{ start: 0 }] } });
    const result = await bounce.run(input);
    expect(started(recorder, 'start_bounce')).toEqual(params);
    expect(result.warning).toBeUndefined();
    expect(result.bounce).toEqual({ track_index: 6 });
  });

  it('warns, with how the pass ended, when it recorded nothing', async () => {
    const { bounce } = passes({ state: 'done', ended: 'Live did not start playing', recorded: { clips: [] } });
    expect((await bounce.run({ track_index: 1, start: 0, end: 8 })).warning).toBe(
      'Nothing was recorded (the pass Live did not start playing). Check the new track\'s input in Live (track_io), that the source plays in that range, then run it again with the transport left alone.',
    );
  });
});

describe('passes on the fake Live', () => {
  const at = fakeLiveSuite('session_tools.json');
  const KEYS = 2;

  const fast = async () => {
    await at.cmd('set_tempo', { tempo: 960 });
    await at.live.op('tick_clock', { on: true });
  };

  it('records a ramp on a device parameter into the arrangement', async () => {
    await fast();
    const tool = makeAutomateArrangement({ cmd: at.cmd, clock: pageClock });
    const result = await tool.run({ track_index: KEYS, device_index: 0, parameter: 'Volume', points: POINTS, preroll: 1 });
    expect(result).toMatchObject({ state: 'done', ended: 'done', start: 32, end: 40 });
    expect(result.warning).toBeUndefined();
    // a tick is 0.32 beats at 960 BPM, a step of 0.024 on this ramp
    expect(await rampProblem(at.live, { track: 'Keys', parameter: 'Volume', start: 32, end: 40, to: 0.8, slack: 0.025 })).toBe('');
  });

  it('warns about a lane that holds one value', async () => {
    await fast();
    const tool = makeAutomateArrangement({ cmd: at.cmd, clock: pageClock });
    const result = await tool.run({ track_index: KEYS, device_index: 0, parameter: 'Volume', points: [{ time: 8, value: 0.5 }, { time: 12, value: 0.5 }], preroll: 0 });
    expect(result.warning).toBe(`Nothing was recorded on Volume${ADVICE}`);
  });

  it('bounces a track onto a new one, and warns when the producer stops it before the range', async () => {
    await fast();
    const bounced = await makeBounce({ cmd: at.cmd, clock: pageClock }).run({ track_index: 1, start: 0, end: 8, preroll: 0 });
    expect(bounced.warning).toBeUndefined();
    expect(bounced.recorded.track).toBe('Bass bounce');
    const stopping = async (type, params) => {
      const reply = await at.cmd(type, params);
      if (type === 'start_bounce') await at.cmd('stop_automation_pass', {});
      return reply;
    };
    const stopped = await makeBounce({ cmd: stopping, clock: pageClock }).run({ track_index: 1, start: 64, end: 72, preroll: 4 });
    expect(stopped.ended).toBe('stopped by request');
    expect(stopped.warning).toMatch(/^Nothing was recorded \(the pass stopped by request\)\. Check/);
  });
});
