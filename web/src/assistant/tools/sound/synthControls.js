// A movement target resolved to a control: the track's mixer, the synth, or
// a Live effect after it, with an Auto Filter loaded for a synth that hides
// its filter.
import { list } from '../../../bridge/read.js';
import { clamp } from '../../../music/noteHelpers.js';
import { chainTail, loadDeviceBefore } from '../shared/deviceChain.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { isRole, roleIndex } from './roles.js';
import { setupOf } from './setups.js';

const EFFECT_CLASSES = new Set([
  'AutoFilter', 'AutoFilter2', 'Saturator', 'Roar', 'Redux2', 'Overdrive', 'Erosion', 'Chorus2', 'PhaserNew',
  'AutoPan', 'AutoPan2', 'Delay', 'Echo', 'DrumBuss', 'AudioEffectGroupDevice', 'InstrumentGroupDevice',
  'Shifter', 'Vinyl', 'Corpus', 'Resonator',
]);
const INSTRUMENT_ROLES = new Set([
  'wavetable', 'detune', 'osc_mix', 'fm', 'noise', 'lfo_rate', 'lfo_amount', 'attack', 'release', 'filter_env',
  'dynamics', 'expression', 'vibrato', 'mod_wheel',
]);
const FALLBACK_ROLES = new Set(['cutoff', 'resonance', 'drive']);
const FALLBACK = 'Auto Filter';
const FALLBACK_OPEN = 0.6; // of the Auto Filter's frequency range: open, with room to move
const SEND = /^send[ _]?([a-z])$/;

export async function trackOf(cmd, track) {
  const found = list((await cmd('get_tracks', {}))?.tracks)[track];
  if (!found) throw new Error(`Track ${track} does not exist`);
  return found;
}

// The device a sound tool plays: the one asked for, else the first instrument, else the first.
export function instrumentIndex(devices, deviceIndex) {
  if (typeof deviceIndex === 'number' && devices[deviceIndex]) return deviceIndex;
  const instrument = devices.findIndex((d) => d?.type === 'instrument');
  return instrument >= 0 ? instrument : (devices.length > 0 ? 0 : -1);
}

export async function instrumentParams(cmd, track, deviceIndex) {
  const found = await trackOf(cmd, track);
  const devices = list(found.devices);
  const index = instrumentIndex(devices, deviceIndex);
  if (index < 0) throw new Error(`${textOr(found.name, `Track ${track}`)} has no devices`);
  const reply = await cmd('get_device_parameters', { track_index: track, device_index: index });
  return { track: found, device: { ...devices[index], index }, params: list(reply?.parameters) };
}

const rangeOf = (p) => {
  const min = numberOr(p.min, 0);
  const span = numberOr(p.max, 1) - min;
  return { min, span: span === 0 ? 1 : span };
};

export function deviceControl(device, index, p) {
  const { min, span } = rangeOf(p);
  return {
    device_index: index,
    device: textOr(device.name),
    param: textOr(p.name),
    index: p.index,
    centre: clamp((numberOr(p.value, min) - min) / span, 0, 1),
    raw: (x) => min + span * x,
    label: `${textOr(device.name)}: ${textOr(p.name)}`,
  };
}

const mixerControl = (mixer, centre, raw = (x) => x) => ({ mixer, centre, raw, label: `Mixer: ${mixer}` });

export async function synthControls(cmd, track, deviceIndex, fallback = true) {
  let described = await trackOf(cmd, track);
  const sends = list(list((await cmd('get_routing', {}))?.tracks)[track]?.sends);
  let devices = list(described.devices);
  let instrumentAt = instrumentIndex(devices, deviceIndex);
  const instrument = devices[instrumentAt];
  let loaded = null;
  let read = new Map(); // device index → its parameters, each device read once
  const given = []; // the device controls handed out, which a load in front of them moves

  const paramsOf = (index) => {
    if (!read.has(index)) {
      read.set(index, cmd('get_device_parameters', { track_index: track, device_index: index })
        .then((reply) => list(reply?.parameters).filter((p) => p?.quantized !== true && p?.name !== 'Device On')));
    }
    return read.get(index);
  };
  const candidates = (onlyInstrument) => {
    const at = [];
    if (instrumentAt >= 0) at.push(instrumentAt);
    if (!onlyInstrument) devices.forEach((d, i) => { if (i !== instrumentAt && EFFECT_CLASSES.has(d?.class_name)) at.push(i); });
    return at;
  };

  const mixer = (target) => {
    if (target === 'volume') return mixerControl('Volume', numberOr(described.volume, 0.85));
    if (target === 'pan') return mixerControl('Pan', (numberOr(described.pan, 0) + 1) / 2, (x) => 2 * x - 1);
    const send = SEND.exec(target);
    if (!send) return undefined;
    const at = send[1].charCodeAt(0) - 97;
    return at < sends.length ? mixerControl(`Send ${send[1].toUpperCase()}`, numberOr(sends[at]?.value, 0)) : null;
  };

  const lookUp = async (target) => {
    const role = isRole(target);
    for (const index of candidates(role && INSTRUMENT_ROLES.has(target))) {
      const params = await paramsOf(index);
      let at = params.findIndex((p) => textOr(p.name).toLowerCase() === target);
      if (at < 0 && role) at = roleIndex(params.map((p) => p.name), target);
      if (at >= 0) {
        const control = deviceControl(devices[index], index, params[at]);
        given.push(control);
        return control;
      }
    }
    return null;
  };

  // A device loaded at `at` moves every device from there on one place up:
  // the reads, the instrument and the controls already handed out follow.
  const shiftFrom = (at) => {
    const moved = (index) => (index >= at ? index + 1 : index);
    read = new Map([...read].map(([index, params]) => [moved(index), params]));
    if (instrumentAt >= 0) instrumentAt = moved(instrumentAt);
    for (const control of given) control.device_index = moved(control.device_index);
  };

  // One Auto Filter in front of the chain's tail, opened to 0.6 of its range.
  const loadFilter = async () => {
    const before = chainTail(devices);
    const reply = await loadDeviceBefore(cmd, { track_index: track }, FALLBACK, before < devices.length ? before : -1);
    loaded = FALLBACK;
    described = await trackOf(cmd, track);
    devices = list(described.devices);
    const at = typeof reply.device_index === 'number' && reply.device_index >= 0 ? reply.device_index : before;
    shiftFrom(at);
    const params = await paramsOf(at);
    const freq = params.find((p) => p.name === 'Freq' || p.name === 'Frequency');
    if (freq) {
      const { min, span } = rangeOf(freq);
      const value = min + FALLBACK_OPEN * span;
      await cmd('set_device_parameter', { track_index: track, device_index: at, parameter: freq.index ?? freq.name, value });
      freq.value = value;
    }
  };

  return {
    track: described,
    get instrument() {
      return instrument ? { ...instrument, index: instrumentAt } : null;
    },
    setup: instrument ? setupOf(instrument.name) : null,
    loaded: () => loaded,
    names: async () => (instrumentAt >= 0 ? (await paramsOf(instrumentAt)).map((p) => textOr(p.name)) : []),
    async resolve(given) {
      const target = textOr(given).trim().toLowerCase();
      const onMixer = mixer(target);
      if (onMixer !== undefined) return onMixer;
      const found = await lookUp(target);
      if (found || !fallback || loaded || !FALLBACK_ROLES.has(target)) return found;
      await loadFilter();
      return lookUp(target);
    },
  };
}
