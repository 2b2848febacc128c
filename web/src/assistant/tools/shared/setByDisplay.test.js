import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeClock, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { setByDisplay } from './setByDisplay.js';
import { waitForPass } from './waitForPass.js';

const SYNTH = { track_index: 4, device_index: 0 };
const NOTE = "set by reading back: this plug-in shows a value's text only once it is set";

const at = fakeLiveSuite();
const cmd = (type, params) => at.cmd(type, params);
const sent = () => at.sent.map((s) => s.type);

const parameter = async (name) => (await cmd('get_device_parameters', SYNTH)).parameters.find((p) => p.name === name);

describe('setting a lagging plug-in display by reading it back', () => {
  it.each([
    ['a number', 0.42, '0.42 kHz'], ['a text with a number in it', '0.75 kHz', '0.75 kHz'], ['a number that is past the range', 3, '1.00 kHz'],
  ])('by %s', async (_, target, display) => {
    at.sent.length = 0;
    const clock = fakeClock();
    const result = await setByDisplay(cmd, { ...SYNTH, parameter: 'Cutoff' }, target, clock);
    expect(result).toMatchObject({ ...SYNTH, parameter: 'Cutoff', display, note: NOTE });
    expect((await parameter('Cutoff')).display).toBe(display);
    expect(sent().length).toBe(35 + 1); // and the read above
    expect(clock.slept.every((ms) => ms === 250)).toBe(true);
  });

  it('by a text: the first value whose display holds it', async () => {
    at.sent.length = 0;
    const result = await setByDisplay(cmd, { ...SYNTH, parameter: 'Wave' }, 'saw', fakeClock());
    expect(result).toEqual({ ...SYNTH, parameter: 'Wave', value: 0.5, display: 'Saw' });
    expect((await parameter('Wave')).display).toBe('Saw');
    expect(sent().length).toBe(1 + 2 * 21 + 2 + 1);
  });

  it('fails after 41 tries of a text it never shows, and puts the value back', async () => {
    await cmd('set_device_parameter', { ...SYNTH, parameter: 'Wave', value: 0.3 });
    at.sent.length = 0;
    await expect(setByDisplay(cmd, { ...SYNTH, parameter: 'Wave' }, 'Noise', fakeClock())).rejects.toThrow('Wave never shows "Noise"');
    expect(sent().filter((type) => type === 'set_device_parameter').length).toBe(41 + 1);
    expect(await parameter('Wave')).toMatchObject({ value: expect.closeTo(0.3, 6), display: 'Triangle' });
  });

  it('names a parameter the device lacks', async () => {
    await expect(setByDisplay(cmd, { ...SYNTH, parameter: 'cutoff' }, 1, fakeClock())).rejects.toThrow('No parameter cutoff');
  });
});

describe('waiting for a recorded pass', () => {
  it.each([
    ['ends when the pass does', 3, 12, ['get_automation_pass', 'get_automation_pass', 'get_automation_pass'], 'done'],
    ['stops a pass that overruns by 15 s', 1, Infinity, [...Array(32).fill('get_automation_pass'), 'stop_automation_pass'], 'stopped'],
  ])('%s', async (_, seconds, recordingFor, types, state) => {
    const clock = fakeClock();
    const started = clock.now();
    const recorder = commandRecorder({
      get_automation_pass: () => ({ state: clock.now() - started < recordingFor * 500 / 4 ? 'recording' : 'done' }),
      stop_automation_pass: { state: 'stopped' },
    });
    const reply = await waitForPass(makeAssistantCommand(recorder.send), seconds, clock);
    expect(recorder.types()).toEqual(types);
    expect(reply.state).toBe(state);
    expect(clock.slept.every((ms) => ms === 500)).toBe(true);
  });
});
