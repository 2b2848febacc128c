import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../tests/fakes/liveKit/recorder.js';
import { fakePublisher } from '../../../tests/fakes/plexarium/fakePublisher.js';
import { memoryExchange } from '../../../tests/fakes/plexarium/memoryExchange.js';
import { memoryStore } from '../../../tests/fakes/plexarium/publisherStores.js';
import { makeAssistantCommand } from '../tools/framework/assistantCommand.js';
import { plexariumFiles } from './files.js';
import { listen, startForJudging } from './listen.js';
import { NO_INSTANCE } from './texts.js';

// A set whose loop brace lies at bars 5-7, switched off, Live stopped; the
// sibling's instances as given, on one clock that records every wait.
function world({ instances = [{ id: 'b', name: 'Bass', db: -30 }], loop = { on: false, start: 16, length: 8 }, playing = false, fail = {}, signature = [4, 4] } = {}) {
  const exchange = memoryExchange();
  const publisher = fakePublisher({ store: memoryStore(exchange), instances });
  const slept = [];
  const clock = { now: publisher.clock.now, sleep: (ms) => { slept.push(ms); return publisher.clock.sleep(ms); } };
  const reply = (type, value) => (params) => { if (fail[type]) throw new Error(fail[type]); return typeof value === 'function' ? value(params) : value; };
  const live = commandRecorder({
    set_song: reply('set_song', {}),
    get_selection: reply('get_selection', { loop, signature_numerator: signature[0], signature_denominator: signature[1] }),
    get_session_info: reply('get_session_info', { tempo: 120, is_playing: playing, signature_numerator: signature[0], signature_denominator: signature[1] }),
    set_loop: reply('set_loop', (p) => p),
    play_from: reply('play_from', (p) => ({ playing: true, from: p.beats })),
    stop_playback: reply('stop_playback', { playing: false }),
  });
  return { store: plexariumFiles(exchange.call), cmd: makeAssistantCommand(live.send), live, slept, clock, publisher };
}

const sent = (live) => live.calls.filter((c) => c.type !== 'get_selection' && c.type !== 'get_session_info').map((c) => `${c.type} ${JSON.stringify(c.params)}`);

describe('listen', () => {
  it('plays the loop brace for its length, says which bars, and puts back what it changed', async () => {
    const w = world();
    const heard = await listen(w.store, w.cmd, { range: 'loop' }, w.clock);
    expect(heard.section).toBe('bars 5-7');
    expect(heard.all.map((f) => f.instance)).toEqual(['Bass']);
    expect(w.slept).toEqual([4000]); // 8 beats at 120 BPM
    expect(sent(w.live)).toEqual([
      'set_song {"back_to_arranger":false}', 'set_loop {"on":true,"start":16,"length":8}', 'play_from {"beats":16}',
      'stop_playback {}', 'set_loop {"on":false}',
    ]);
  });

  it.each([
    [{ range: 'loop', listen_seconds: 60 }, 20000],
    [{ range: 'loop', listen_seconds: 1 }, 3000],
    [{ play_from_bar: 9 }, 4000],
    [{ play_from_bar: 9, listen_seconds: 0.5 }, 2000],
    [{ play_from_bar: 9, listen_seconds: 45 }, 20000],
  ])('with %j waits %i ms', async (options, ms) => {
    const w = world();
    await listen(w.store, w.cmd, options, w.clock);
    expect(w.slept[0]).toBe(ms);
  });

  it('plays from a bar, four beats a bar in 4/4, and stops only playback it started', async () => {
    const w = world();
    expect((await listen(w.store, w.cmd, { play_from_bar: 9 }, w.clock)).section).toBe('from bar 9');
    expect(sent(w.live)).toEqual(['set_song {"back_to_arranger":false}', 'play_from {"beats":32}', 'stop_playback {}']);
    const playing = world({ playing: true, loop: { on: true, start: 0, length: 16 } });
    await listen(playing.store, playing.cmd, { range: 'loop' }, playing.clock);
    expect(sent(playing.live)).toEqual(['set_song {"back_to_arranger":false}', 'set_loop {"on":true,"start":0,"length":16}', 'play_from {"beats":0}']);
  });

  // A bar is numerator × 4 / denominator beats: 3 in 6/8, 3.5 in 7/8.
  it.each([
    ['6/8', [6, 8], { start: 9, length: 6 }, 'bars 4-6', 24],
    ['7/8', [7, 8], { start: 7, length: 7 }, 'bars 3-5', 28],
  ])('counts the bars of a %s song', async (_, signature, loop, section, beats) => {
    const looped = world({ signature, loop: { on: true, ...loop } });
    expect((await listen(looped.store, looped.cmd, { range: 'loop' }, looped.clock)).section).toBe(section);
    const fromBar = world({ signature });
    await listen(fromBar.store, fromBar.cmd, { play_from_bar: 9 }, fromBar.clock);
    expect(sent(fromBar.live)).toContain(`play_from {"beats":${beats}}`);
  });

  it('reads again every 500 ms while everything is quiet, up to 24 times', async () => {
    const late = world({ instances: [{ id: 'b', name: 'Bass', db: (s) => (s < 5.7 ? -95 : -30) }] });
    await listen(late.store, late.cmd, { play_from_bar: 1 }, late.clock);
    expect(late.slept).toEqual([4000, 500, 500, 500, 500]);
    const silent = world({ instances: [{ id: 'b', name: 'Bass', db: -95 }] });
    const heard = await listen(silent.store, silent.cmd, { play_from_bar: 1 }, silent.clock);
    expect(silent.slept).toEqual([4000, ...Array(24).fill(500)]);
    expect(heard.all).toHaveLength(1);
  });

  it.each([
    ['no loop brace', { loop: { on: false, start: 0, length: 0 } }, 'No loop brace set: select the range in Live and press Ctrl+L (Cmd+L).', ['set_song {"back_to_arranger":false}']],
    ['no instance', { instances: [] }, NO_INSTANCE, ['set_song {"back_to_arranger":false}', 'set_loop {"on":true,"start":16,"length":8}', 'play_from {"beats":16}', 'stop_playback {}', 'set_loop {"on":false}']],
    ['Live refusing to play', { fail: { play_from: 'Live is busy' } }, 'Live is busy', ['set_song {"back_to_arranger":false}', 'set_loop {"on":true,"start":16,"length":8}', 'play_from {"beats":16}', 'stop_playback {}', 'set_loop {"on":false}']],
    ['a stop that fails too', { instances: [], fail: { stop_playback: 'Lost the connection' } }, `${NO_INSTANCE} (and Tessiva could not put back playback (Lost the connection))`, null],
  ])('fails on %s, having put back what it changed', async (_, setup, message, commands) => {
    const w = world(setup);
    await expect(listen(w.store, w.cmd, { range: 'loop' }, w.clock)).rejects.toThrow(message);
    if (commands) expect(sent(w.live)).toEqual(commands);
  });

  it('reports a put-back that failed beside readings that were taken', async () => {
    const w = world({ fail: { set_loop: undefined, stop_playback: 'Lost the connection' } });
    const heard = await listen(w.store, w.cmd, { range: 'loop' }, w.clock);
    expect(heard.put_back_failed).toBe('Tessiva could not put back playback (Lost the connection).');
    expect(heard.all).toHaveLength(1);
  });

  it('ignores a stale instance and reads the fresh ones', async () => {
    const w = world({ instances: [{ id: 'b', name: 'Bass', db: -30 }, { id: 'p', name: 'Pad', db: -30 }] });
    await w.publisher.step();
    w.publisher.goStale('p');
    const heard = await listen(w.store, w.cmd, { play_from_bar: 1, listen_seconds: 6 }, w.clock);
    expect(heard.all.map((f) => f.instance)).toEqual(['Bass']);
  });
});

describe('startForJudging', () => {
  it('starts the loop without waiting, or needs Live playing', async () => {
    const w = world();
    expect(await startForJudging(w.cmd, { range: 'loop' })).toBe(true);
    expect(w.slept).toEqual([]);
    expect(await startForJudging(world({ playing: true }).cmd, {})).toBe(false);
    await expect(startForJudging(world().cmd, {}))
      .rejects.toThrow('Live is not playing: start the section to judge (or pass range: loop, or play_from_bar).');
  });
});
