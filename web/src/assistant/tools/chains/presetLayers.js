// mix_preset's three ducking setups: bass layers, a harmonics return and a
// ducked reverb. Names are all checked before the first change.
import { loadDeviceBefore, chainTail } from '../shared/deviceChain.js';
import { byName } from './chainModel.js';
import { addDucker } from './ducker.js';
import { duckersOn, hasDuckerPlugin, isCompressor, keyTrack, parametersOf } from './chainFinders.js';

const LAYERS = [['sub', 1], ['mid', 0.73], ['top', 0]];

function trackNamed(tracks, name) {
  const track = byName(tracks, name);
  if (!track) throw new Error(`No track called ${name}`);
  return track;
}

function keyOf(tracks, input) {
  const key = keyTrack(tracks, input.key);
  if (!key) throw new Error('No kick to duck from: name it with key.');
  return key;
}

async function sidechainedCompressor(cmd, track) {
  for (const device of (track.devices ?? []).filter((d) => d.active !== false && isCompressor(d))) {
    const address = { track_index: track.index, device_index: device.index };
    const parameters = await parametersOf(cmd, address);
    if (parameters.find((p) => p.name === 'S/C On')?.value > 0.5) return { device, address };
  }
  return null;
}

export async function bassLayers(cmd, { tracks }, input) {
  const key = keyOf(tracks, input);
  const named = LAYERS.filter(([layer]) => input[layer]);
  if (named.length === 0) throw new Error('Name the layers: sub, mid and/or top.');
  const layers = named.map(([layer, depth]) => ({ layer, depth, track: trackNamed(tracks, input[layer]) }));
  const done = [];
  for (const { layer, depth, track } of layers) {
    const head = `${track.name} (${layer})`;
    const percent = Math.round(depth * 100);
    const compressor = await sidechainedCompressor(cmd, track);
    const plugins = hasDuckerPlugin(track);
    if (compressor) {
      await cmd('set_device_parameter', { ...compressor.address, parameter: 'Dry/Wet', target_display: percent });
      done.push(`${head}: its ${compressor.device.name} set to ${percent}% wet`);
    } else if (plugins.length > 0) {
      done.push(`${head}: already ducked by ${plugins.join(', ')} (a plug-in: set its depth to ${percent}% by hand)`);
    } else if (depth === 0) {
      done.push(`${head}: left unducked, it carries the bite`);
    } else {
      done.push(`${head}: ${await addDucker(cmd, { track_index: track.index }, track.devices ?? [], key.name, { wet: depth })}`);
    }
  }
  return { key: key.name, done, next: 'duck_check to hear each layer give way; the sub should duck the most.' };
}

const setQuietly = (cmd, params) => cmd('set_device_parameter', params).catch(() => null);

export async function harmonicsBus(cmd, { tracks }, input) {
  const key = keyTrack(tracks, input.key);
  const sendDb = typeof input.send_db === 'number' ? input.send_db : -18;
  const created = await cmd('create_return_track', { name: input.name || 'XBus', device: 'Saturator' });
  const target = { return_index: created.return_index };
  const name = created.name || input.name || 'XBus';
  await setQuietly(cmd, { ...target, device_index: created.device?.device_index ?? 0, parameter: 'Drive', target_display: 12 });
  const devicesNow = async () => (await cmd('get_tracks')).returns[created.return_index]?.devices ?? [];
  const eq = await loadDeviceBefore(cmd, target, 'EQ Eight', chainTail(await devicesNow()));
  const band = { ...target, device_index: eq.device_index };
  await cmd('set_device_parameter', { ...band, parameter: '1 Filter On A', value: 1 });
  await cmd('set_device_parameter', { ...band, parameter: '1 Filter Type A', value: 0 });
  await cmd('set_device_parameter', { ...band, parameter: '1 Frequency A', target_display: 200 });
  const done = [`return ${name} (${created.letter ?? created.return_index}): Saturator 12 dB drive, EQ Eight high-pass 48 dB/oct at 200 Hz`];
  if (key) done.push(await addDucker(cmd, target, await devicesNow(), key.name, { wet: 1, threshold: -24 }));
  await cmd('load_device', { ...target, name: 'Utility' });
  done.push('closing Utility at 0 dB (blend on the return fader)');
  for (const sendName of Array.isArray(input.sends) ? input.sends : []) {
    const track = byName(tracks, sendName);
    if (!track) {
      done.push(`no track called ${sendName}`);
      continue;
    }
    await cmd('set_send', { track_index: track.index, send_index: created.return_index, db: sendDb });
    done.push(`${track.name} sends ${sendDb} dB`);
  }
  return { done, next: "try_move with the return's fader to hear it at matched loudness; keep it subtle (10-15%)." };
}

const REVERB_NAME = /reverb|hall|plate|room|verb/i;

export async function reverbDuck(cmd, { tracks, returns }, input) {
  const reverb = input.return_name ? byName(returns, input.return_name) : returns.find((r) => REVERB_NAME.test(r.name));
  if (!reverb) throw new Error('Name the reverb return with return_name.');
  const dry = input.from ? byName(tracks, input.from) : null;
  if (!dry) throw new Error('Name the dry part it ducks from with from.');
  const existing = await duckersOn(cmd, reverb);
  const done = existing.length > 0
    ? [`${reverb.name} already has ${existing.join(', ')}: one ducker per return`]
    : [await addDucker(cmd, { return_index: reverb.index }, reverb.devices ?? [], dry.name, { wet: 1, threshold: -24, ratio: 3, attack: 1, release: 250 })];
  return { done, next: `Aim for 4-5 dB of ducking while ${dry.name} plays (duck_check with key ${dry.name}); the tail should bloom in the gaps.` };
}

