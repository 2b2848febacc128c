import { describe, expect, it } from 'vitest';
import {
  generateArp, generateBreak, generateFill, generateHats, generateLead, gmDrumNotes, matchDrumPads, ornamentMelody,
  generateBass, chordSegments, rampPoints, segmentsFromVoicings, smoothJoin,
} from '../../src/music/generators/index.js';
import { renderCurrent } from '../../src/harmony/progressionView.js';
import { progressions } from '../../src/music/progressions.js';
import { scaleById } from '../../src/music/scales.js';
import { loadWithPlugin } from './pluginPage.js';
import { artefact, browserSession } from './session.js';

// The built page's Generate tab in chromium against the recording fake Live:
// every tool writes the clip (and envelopes) its settings and inputs make,
// exactly as the generators make them from the same inputs.
const session = browserSession();
const page = () => session.page;
const panel = () => page().locator('#wks-panel-generate');
const about = () => panel().locator('.generate__about');

const note = (pitch, start, duration, velocity = 96) => ({ pitch, start, duration, velocity, mute: false });
const CHORDS = [note(57, 0, 4), note(60, 0, 4), note(64, 0, 4), note(53, 4, 4), note(57, 4, 4), note(60, 4, 4)];
const MELODY = [note(69, 0, 2), note(72, 2, 1), note(71, 3, 3), note(69, 6, 2)];
const PADS = [{ note: 36, name: 'Kick' }, { note: 40, name: 'Snare' }, { note: 44, name: 'HH Closed' }, { note: 47, name: 'HH Open' }, { note: 49, name: 'Crash' }];
const KIT = matchDrumPads(PADS);
const FILTER = [
  { name: 'Device On', value: 1, min: 0, max: 1, quantized: true },
  { name: 'Filter Type', value: 0, min: 0, max: 3, quantized: true },
  { name: 'Filter Freq', value: 100, min: 20, max: 135, unit: 'Hz' },
  { name: 'Resonance', value: 0.3, min: 0, max: 1.25 },
];
const devices = (pairs) => pairs.map(([name, className], index) => ({ index, name, class_name: className, active: true, tessiva: false, type: 'other' }));
const track = (index, name, type, pairs) => ({ index, kind: 'track', name, colour: '#8ce99a', type, muted: false, soloed: false, volume: 0.85, pan: 0, devices: devices(pairs) });
const LIVE = {
  set: {
    tracks: [
      track(0, 'Drums', 'midi', [['Drum Rack', 'DrumGroupDevice']]),
      track(1, 'Keys', 'midi', [['Operator', 'Operator'], ['Auto Filter', 'AutoFilter']]),
      track(2, 'Perc', 'midi', [['Drum Rack', 'DrumGroupDevice']]),
    ],
    returns: [],
    master: track(-1, 'Main', 'master', []),
  },
  devices: { '0:0': { pads: PADS }, '2:0': { pads: [{ note: 60, name: 'Kick' }] }, '1:0': { parameters: [] }, '1:1': { parameters: FILTER } },
  slots: { 1: { 0: { name: 'Chords', length: 8, notes: CHORDS }, 1: { name: 'Hook', length: 8, notes: MELODY } } },
};
const A_MINOR = scaleById('minor').steps;
const ARP = { mode: 'up', rate: 0.25, octaves: 1, gate: 0.8, swing: 0, accent: 0.3, feel: 0.3, seed: 1 };

async function open(kind, size = { width: 1180, height: 980 }, live = LIVE) {
  await page().setViewportSize(size);
  await loadWithPlugin(page(), `${session.server.url}?tab=generate&kind=${kind}`, live);
}

// Live's selection moves the page's target; the page follows it within a second.
async function select(trackIndex, scene, label) {
  await page().evaluate(([t, s]) => {
    window.fakeLive.live.selection = { ...window.fakeLive.live.selection, highlighted_slot: { track: t, scene: s, has_clip: false } };
  }, [trackIndex, scene]);
  await expect.poll(() => page().locator('.target__label').textContent()).toBe(label);
}

const sent = (type) => page().evaluate((t) => window.fakeLive.commands.filter((c) => c.type === t).map((c) => c.params), type);
const lastSent = async (type) => (await sent(type)).at(-1);
const button = (name) => panel().getByRole('button', { name, exact: true });
const radio = (name, group) => (group ? panel().getByRole('radiogroup', { name: group }) : panel()).getByRole('radio', { name, exact: true });
const toast = () => page().getByRole('status').locator('.toast__text');

async function write(name = 'Write', { replace = false } = {}) {
  const before = (await sent('create_midi_clip')).length;
  await button(name).click();
  if (replace) await page().getByRole('alertdialog', { name: 'Slot is taken' }).getByRole('button', { name: 'Replace' }).click();
  await expect.poll(async () => (await sent('create_midi_clip')).length).toBe(before + 1);
  return lastSent('create_midi_clip');
}

describe('the Generate tab in chromium', () => {
  it('arpeggiates the target clip, and Another take rolls a new pattern and seed', async () => {
    await open('arp');
    await select(1, 0, 'Keys · slot 1');
    await expect.poll(() => about().textContent()).toBe('Arpeggiating "Chords" (6 notes); the arp follows its chord changes.');
    expect(await panel().getByRole('radio', { name: 'Bars' }).count()).toBe(0);
    expect(await button('Write & play').getAttribute('title')).toBe('Arp Up 1/16 · 32 notes · 2 bars, to Keys · slot 1 · "Chords"');
    expect(await write('Write & play', { replace: true })).toEqual({
      track_index: 1, clip_index: 0, name: 'Arp Up 1/16', length: 8, replace: true, notes: generateArp(CHORDS, { ...ARP, length: 8 }),
    });
    await expect.poll(() => sent('fire_clip')).toEqual([{ track_index: 1, clip_index: 0, stop: false }]);
    await page().screenshot({ path: artefact('generate-arp.png') });

    // The written arp is now the slot's clip; Undo brings the chords back to take again.
    await expect.poll(() => about().textContent()).toMatch(/^Arpeggiating "Arp Up 1\/16"/);
    await page().getByRole('status').getByRole('button', { name: 'Undo' }).click();
    await expect.poll(() => about().textContent()).toMatch(/^Arpeggiating "Chords" \(6 notes\)/);
    await page().evaluate(() => {
      const draws = [0.5, 0.7, 0.9, 0.3, 0, 0.1234];
      window.realRandom = Math.random;
      Math.random = () => draws.shift() ?? 0.5;
    });
    await button('Another take').click();
    await page().evaluate(() => { Math.random = window.realRandom; });
    expect(await button('Another take').getAttribute('title')).toBe('Roll a new pattern, rate, octaves and gate');
    const taken = await write('Write', { replace: true });
    const expected = generateArp(CHORDS, { ...ARP, mode: 'prelude', rate: 0.25, octaves: 2, gate: 0.65, accent: 0.15, seed: 1234, length: 8 });
    expect(taken).toMatchObject({ name: 'Arp Keyboard prelude 1/16', notes: expected });
    expect(expected).not.toEqual(generateArp(CHORDS, { ...ARP, length: 8 }));
  });

  it("plays a lead over the Harmony tab's progression, the next seed on Another take", async () => {
    await open('lead', { width: 900, height: 700 });
    await select(1, 3, 'Keys · slot 4');
    // With an empty slot the lead follows what the Harmony tab shows: its first minor progression.
    await expect.poll(() => about().textContent()).toBe("A lead over Harmony's Deep loop, in A minor. Pick a slot with a chord clip to follow that instead.");
    const render = renderCurrent(progressions.find((p) => p.id === 'house1'), {
      key: 9, scale: scaleById('minor'), variation: 'original', beats: 4, bass: true, feel: 0.35, octave: 0,
    });
    const lead = (seed) => generateLead(segmentsFromVoicings(render.voicings), {
      pattern: 'descend', rhythm: 'pattern', centre: 72, gate: 0.85, double: 'none', feel: 0.3, seed, beatsPerBar: 4, length: render.length, root: 9, scale: A_MINOR,
    });
    await button('Another take').click();
    expect(await write()).toEqual({ track_index: 1, clip_index: 3, name: 'Lead descending', length: render.length, replace: false, notes: lead(2) });
    expect(lead(2)).not.toEqual(lead(1));
    await expect.poll(() => toast().textContent()).toBe(`Wrote "Lead descending" to Keys, slot 4 (${lead(2).length} notes, ${render.length} beats).`);
    await page().screenshot({ path: artefact('generate-lead-900x700.png') });
  });

  it('writes a bass under the chords and ornaments on the melody of the target clip', async () => {
    await open('bass');
    await select(1, 0, 'Keys · slot 1');
    await expect.poll(() => about().textContent()).toBe('A bass under the chords of "Chords", in A minor; write it to another track.');
    await radio('Sub', 'Register').click();
    expect(await write('Write', { replace: true })).toMatchObject({
      name: 'Bass root', length: 8,
      notes: generateBass(chordSegments(CHORDS), { pattern: 'root', centre: 34, gate: 0.85, feel: 0.3, seed: 1, beatsPerBar: 4, length: 8, root: 9, scale: A_MINOR }),
    });

    await radio('Ornament', 'Tool').click();
    await select(1, 1, 'Keys · slot 2');
    await expect.poll(() => about().textContent()).toMatch(/^Decorating the melody of "Hook" \(its top notes\) in A minor; \d+ notes? gets? one\.$/);
    await radio('Turn').click();
    await radio('+1', 'Octave').click();
    const { notes } = ornamentMelody(MELODY, { kind: 'turn', rate: 0.125, amount: 0.6, seed: 3, root: 9, scale: A_MINOR, length: 8 });
    expect(await write('Write', { replace: true })).toMatchObject({
      name: 'Hook turn', length: 8, notes: notes.map((n) => ({ ...n, pitch: n.pitch + 12 })),
    });
  });

  it('writes hats, a fill and a break with the pads of the Drum Rack', async () => {
    await open('hats');
    await select(0, 2, 'Drums · slot 3');
    await expect.poll(() => about().textContent()).toBe("Using the pads of Drums's Drum Rack.");
    expect(await sent('get_drum_pads')).toEqual([{ track_index: 0, device_index: 0 }]);
    await radio('Every 2').click();
    const hats = generateHats(KIT, { bars: 2, beatsPerBar: 4, seed: 7, swing: 0.3, movement: 0.5, style: '16ths', openEvery: 2 });
    await expect.poll(() => button('Write').getAttribute('title')).toBe(`Write it without playing: Hats 16ths · ${hats.length} notes · 2 bars, to Drums · slot 3 · empty`);
    expect(await write()).toEqual({ track_index: 0, clip_index: 2, name: 'Hats 16ths', length: 8, replace: false, notes: hats });
    expect(new Set(hats.map((n) => n.pitch))).toEqual(new Set([44, 47]));
    await page().screenshot({ path: artefact('generate-hats.png') });

    await radio('Fill', 'Tool').click();
    await radio('¼ bar').click();
    await button('Another take').click();
    expect(await write('Write', { replace: true })).toMatchObject({
      name: 'Fill 0.25 bar', length: 2, notes: generateFill(KIT, { length: 1, intensity: 0.7, style: 'mixed', crashOut: true, seed: 8 }),
    });
    await page().setViewportSize({ width: 900, height: 700 });
    await page().screenshot({ path: artefact('generate-fill-900x700.png') });

    await radio('Break', 'Tool').click();
    await radio('Kick', 'Keep').click();
    expect(await write('Write', { replace: true })).toMatchObject({
      name: 'Break 2 bars', length: 9, notes: generateBreak({ bars: 2, beatsPerBar: 4, keep: 'kick', reentryFill: 2, kit: KIT, seed: 8 }),
    });
  });

  it("never keeps another track's kit when a Drum Rack's pads cannot be read", async () => {
    await open('hats');
    await select(0, 2, 'Drums · slot 3');
    await expect.poll(() => about().textContent()).toBe("Using the pads of Drums's Drum Rack.");
    await page().evaluate(() => window.fakeLive.failCommand('get_drum_pads', 'Drum Rack is busy'));
    await select(2, 0, 'Perc · slot 1');
    await expect.poll(() => about().textContent()).toBe("Could not read the pads of Perc's Drum Rack, so General MIDI drum notes (kick 36, snare 38).");
    const hats = generateHats(gmDrumNotes, { bars: 2, beatsPerBar: 4, seed: 7, swing: 0.3, movement: 0.5, style: '16ths', openEvery: 4 });
    expect((await write()).notes).toEqual(hats);
  });

  it('reads the pads and the parameters again when another device takes the place of the one read', async () => {
    await open('hats');
    await select(0, 2, 'Drums · slot 3');
    await expect.poll(() => about().textContent()).toBe("Using the pads of Drums's Drum Rack.");
    const OTHER = [{ note: 60, name: 'Kick' }, { note: 61, name: 'Snare' }, { note: 62, name: 'Closed Hat' }];
    await page().evaluate((pads) => {
      const { live } = window.fakeLive;
      live.set.tracks[0].devices[0].name = '909 Kit';
      live.devices['0:0'] = { pads };
    }, OTHER);
    // Each write reads the set again afterwards.
    await write();
    await expect.poll(() => sent('get_drum_pads').then((s) => s.length)).toBe(2);
    const hats = generateHats(matchDrumPads(OTHER), { bars: 2, beatsPerBar: 4, seed: 7, swing: 0.3, movement: 0.5, style: '16ths', openEvery: 4 });
    await expect.poll(async () => (await write('Write', { replace: true })).notes).toEqual(hats);

    await radio('Smooth', 'Tool').click();
    await select(1, 0, 'Keys · slot 1');
    await panel().getByRole('button', { name: 'Device', exact: true }).click();
    await panel().getByRole('option', { name: 'Auto Filter' }).click();
    await expect.poll(() => panel().getByRole('button', { name: 'Parameter', exact: true }).textContent()).toBe('Filter Freq');
    // An EQ goes in before the filter, so device 1 is now the EQ.
    await page().evaluate(() => {
      const { live } = window.fakeLive;
      const [operator, filter] = live.set.tracks[1].devices;
      live.set.tracks[1].devices = [operator, { ...filter, index: 1, name: 'EQ Eight', class_name: 'Eq8' }, { ...filter, index: 2 }];
      live.devices['1:2'] = live.devices['1:1'];
      live.devices['1:1'] = { parameters: [{ name: 'Output Gain', value: 0, min: -12, max: 12 }, { name: '1 Frequency A', value: 0.5, min: 0, max: 1 }] };
    });
    await button('Write envelope').click();
    await expect.poll(() => panel().getByRole('button', { name: 'Device', exact: true }).textContent()).toBe('EQ Eight');
    await expect.poll(() => panel().getByRole('button', { name: 'Parameter', exact: true }).textContent()).toBe('1 Frequency A');
  });

  it('writes a riser with its Frequency sweep as two undo steps', async () => {
    await open('riser');
    await select(1, 4, 'Keys · slot 5');
    await panel().getByRole('button', { name: 'Device to sweep' }).click();
    await panel().getByRole('option', { name: 'Auto Filter' }).click();
    await panel().getByRole('slider', { name: 'Pitch' }).fill('67');
    expect(await panel().locator('.generate__value').first().textContent()).toBe('G3');
    expect(await write('Write & play')).toEqual({
      track_index: 1, clip_index: 4, name: 'Riser 4 bars', length: 16, replace: false, notes: [note(67, 0, 16, 110)],
    });
    await expect.poll(() => sent('set_clip_envelope')).toEqual([{
      track_index: 1, clip_index: 4, device_index: 1, parameter: 'Frequency', display: true,
      points: rampPoints(200, 16000, 16, 2).map(([time, value]) => ({ time, value })),
    }]);
    await expect.poll(() => toast().textContent()).toBe('Wrote "Riser 4 bars" to Keys, slot 5 (1 notes, 16 beats).');
    await page().getByRole('status').getByRole('button', { name: 'Undo' }).click();
    await expect.poll(() => toast().textContent()).toBe('Undone in Live.');
    expect(await page().evaluate(() => window.fakeLive.commandTypes({ writesOnly: true })))
      .toEqual(['create_midi_clip', 'set_clip_envelope', 'fire_clip', 'undo', 'undo']);
    expect(await page().evaluate(() => window.fakeLive.clipAt(1, 4))).toBe(null);
  });

  it('smooths Filter Freq on a device without "Frequency", and takes a typed name where Live lists none', async () => {
    await open('smooth');
    await select(1, 0, 'Keys · slot 1');
    await expect.poll(() => panel().locator('.generate__empty').textContent()).toBe('Choose a device for the envelope to land on.');
    expect(await button('Write envelope').isDisabled()).toBe(true);
    await panel().getByRole('button', { name: 'Device', exact: true }).click();
    await panel().getByRole('option', { name: 'Auto Filter' }).click();
    await expect.poll(() => panel().getByRole('button', { name: 'Parameter', exact: true }).textContent()).toBe('Filter Freq');
    await expect.poll(() => lastSent('get_parameter_display')).toEqual({
      track_index: 1, device_index: 1, parameter: 'Filter Freq', values: Array.from({ length: 21 }, (_, i) => 20 + (i / 20) * 115),
    });
    // From 0.2 shows Live's text for value 4 of 20.
    await expect.poll(() => panel().locator('.generate__value').nth(0).textContent()).toBe('43 Hz');
    await panel().getByRole('slider', { name: 'After' }).fill('8');
    await page().screenshot({ path: artefact('generate-smooth.png') });
    await button('Write envelope').click();
    const [filter] = smoothJoin({ before: 4, after: 8, moves: [{ parameter: 'Filter Freq', from: 20 + 0.2 * 115, to: 20 + 0.8 * 115 }] });
    await expect.poll(() => lastSent('set_clip_envelope')).toEqual({
      track_index: 1, clip_index: 0, device_index: 1, parameter: 'Filter Freq', display: false,
      points: filter.points.map(([time, value]) => ({ time, value })),
    });
    await expect.poll(() => toast().textContent()).toBe('Wrote the Filter Freq envelope on slot 1 of Keys.');
    expect(await sent('create_midi_clip')).toEqual([]);

    await panel().getByRole('button', { name: 'Device', exact: true }).click();
    await panel().getByRole('option', { name: 'Operator' }).click();
    const typed = panel().getByRole('textbox', { name: 'Parameter name' });
    await typed.fill('Brightness');
    expect(await panel().locator('.generate__value').nth(0).textContent()).toBe('20%');
    await button('Write envelope').click();
    const [raw] = smoothJoin({ before: 4, after: 8, moves: [{ parameter: 'Brightness', from: 0.2, to: 0.8 }] });
    await expect.poll(() => lastSent('set_clip_envelope')).toEqual({
      track_index: 1, clip_index: 0, device_index: 0, parameter: 'Brightness', display: false,
      points: raw.points.map(([time, value]) => ({ time, value })),
    });
  });

  it('says why nothing can be written without a MIDI target', async () => {
    const selection = { view: 'session', selected_track: -1, highlighted_slot: null, loop: { on: false, start: 0, length: 16 }, song_time: 0 };
    await open('fill', { width: 900, height: 700 }, { ...LIVE, selection });
    await expect.poll(() => sent('get_selection').then((s) => s.length)).toBeGreaterThan(0);
    const titles = await panel().locator('.panelbar__end button').evaluateAll((buttons) => buttons.map((b) => [b.textContent, b.disabled, b.title]));
    const none = 'Select a slot on a MIDI track in Live to hear or write';
    expect(titles).toEqual([['Hear', true, none], ['Write', true, none], ['Write & play', true, none]]);
    await page().screenshot({ path: artefact('generate-no-target-900x700.png') });
  });
});

describe('the Generate form on a laptop screen', () => {
  // Every choice of a row in one line, at the window sizes of a laptop and narrower.
  it.each([[1366, 768], [1280, 800], [1100, 800]])('keeps each choice row on one line at %i x %i', async (width, height) => {
    await open('arp', { width, height });
    const rows = panel().locator('.generate__form .segmented');
    await rows.first().waitFor();
    const lines = await rows.evaluateAll((all) => all.map((row) => ({
      what: row.getAttribute('aria-label'),
      tops: new Set([...row.children].map((o) => Math.round(o.getBoundingClientRect().top))).size,
    })));
    expect(lines.filter((l) => l.tops > 1)).toEqual([]);
    expect(lines.map((l) => l.what)).toContain('Rate');
    await page().screenshot({ path: artefact(`generate-arp-${width}x${height}.png`) });
  });
});

// The browser preview's sample set: its Pads track has no Drum Rack and its
// devices list no enabled parameters, so Smooth asks for the name.
describe('the Generate tab in the browser preview', () => {
  it('writes General MIDI hats into the sample set, then an envelope on a typed parameter over them', async () => {
    await page().setViewportSize({ width: 1180, height: 980 });
    await page().addInitScript({ content: 'window.__tessivaProbe = {};' });
    await page().goto(`${session.server.url}?tab=generate&kind=hats`);
    await expect.poll(() => page().locator('.target__label').textContent()).toBe('Pads · slot 2');
    expect(await about().textContent()).toBe('No Drum Rack on this track, so General MIDI drum notes (kick 36, snare 38).');
    await button('Write').click();
    await expect.poll(() => toast().textContent()).toMatch(/^Wrote "Hats 16ths" to Pads, slot 2 \(\d+ notes, 8 beats\)\.$/);
    const clips = () => page().evaluate(() => window.__tessivaProbe.command('get_clip_notes', { track_index: 2, clip_index: 1 }));
    const hats = generateHats(gmDrumNotes, { bars: 2, beatsPerBar: 4, seed: 7, swing: 0.3, movement: 0.5, style: '16ths', openEvery: 4 });
    expect(await clips()).toMatchObject({ clip: 'Hats 16ths', length: 8, notes: hats });

    await radio('Smooth', 'Tool').click();
    await panel().getByRole('button', { name: 'Device', exact: true }).click();
    await panel().getByRole('option', { name: 'Wavetable' }).click();
    const typed = panel().getByRole('textbox', { name: 'Parameter name' });
    await expect.poll(() => typed.inputValue()).toBe('Frequency');
    expect(await panel().locator('.generate__value').nth(1).textContent()).toBe('80%');
    await expect.poll(() => panel().getByRole('img', { name: 'Envelope preview' }).count()).toBe(1);
    await button('Write envelope').click();
    await expect.poll(() => toast().textContent()).toBe('Wrote the Frequency envelope on slot 2 of Pads.');
    await page().screenshot({ path: artefact('generate-preview-smooth.png') });
  });
});
