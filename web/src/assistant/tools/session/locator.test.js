import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeClock, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { makeLocator } from './locator.js';

const at = fakeLiveSuite('session_tools.json');

describe('locator adds and deletes', () => {
  it('run one after another even when started together, each stopping, moving, settling, then editing', async () => {
    const recorder = commandRecorder({
      get_session_info: { is_playing: true },
      stop_playback: {},
      set_song_time: {},
      create_locator: (params) => {
        if (params.time === 4) throw new Error('Live refused the locator');
        return { created: params.name };
      },
      delete_locator: {},
    });
    const clock = fakeClock();
    const tool = makeLocator({ cmd: makeAssistantCommand(recorder.send), clock });
    const runs = [
      tool.run({ action: 'add', time: 4, name: 'Verse' }),
      tool.run({ action: 'add', time: 64, name: 'Drop' }),
      tool.run({ action: 'Delete', time: 32 }),
    ];
    const [first, second, third] = await Promise.allSettled(runs);
    expect(first).toMatchObject({ status: 'rejected', reason: { message: 'Live refused the locator' } });
    expect(second).toMatchObject({ status: 'fulfilled', value: { created: 'Drop' } });
    expect(third.status).toBe('fulfilled');
    const step = (time, last) => [['get_session_info', {}], ['stop_playback', {}], ['set_song_time', { beats: time }], last];
    expect(recorder.calls.map((call) => [call.type, call.params])).toEqual([
      ...step(4, ['create_locator', { time: 4, name: 'Verse' }]),
      ...step(64, ['create_locator', { time: 64, name: 'Drop' }]),
      ...step(32, ['delete_locator', { time: 32 }]),
    ]);
    expect(clock.slept).toEqual([300, 300, 300]);
  });

  it('on the fake Live: an add at a taken time renames, and a delete removes', async () => {
    const tool = makeLocator({ cmd: at.cmd, clock: fakeClock() });
    await tool.run({ action: 'add', time: 64, name: 'Drop' });
    await tool.run({ action: 'add', time: 64, name: 'Break' });
    await tool.run({ action: 'add', time: 16, name: 'Verse' });
    const names = async () => (await at.cmd('get_locators', {})).locators.map((l) => [l.time, l.name]);
    expect(await names()).toEqual([[16, 'Verse'], [64, 'Break']]);
    await tool.run({ action: 'delete', time: 16 });
    expect(await names()).toEqual([[64, 'Break']]);
  });
});
