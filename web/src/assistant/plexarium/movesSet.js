// A small set for the moves' unit tests, answered in the Remote Script's
// shapes through the kit's recorder: tracks with devices, EQ Eights whose
// bands read back as set, a return and Main, with sends in the routing.
// The arrays given are the set: tests read them afterwards.
import { commandRecorder } from '../../../tests/fakes/liveKit/recorder.js';

const eqParameters = (q = 'Resonance') => Array.from({ length: 8 }, (_, i) => i + 1).flatMap((n) => [
  { name: `${n} Filter On A`, value: 1, min: 0, max: 1 },
  { name: `${n} Filter Type A`, value: 3, min: 0, max: 7 },
  { name: `${n} Frequency A`, value: 0.5, min: 0, max: 1 },
  { name: `${n} Gain A`, value: 0, min: -15, max: 15 },
  { name: `${n} ${q} A`, value: 0.4, min: 0, max: 1 },
]);

export const eq = (name = 'EQ Eight', options = {}) => ({ name, class_name: 'Eq8', active: true, parameters: eqParameters(options.q), ...options });
export const device = (name, class_name = 'PluginDevice', options = {}) => ({ name, class_name, active: true, parameters: [{ name: 'Device On', value: 1, min: 0, max: 1 }], ...options });

const display = (p) => (/Gain/.test(p.name) ? `${p.value.toFixed(1)} dB` : /Frequency/.test(p.name) ? `${p.value} Hz` : String(p.value));

export function movesSet(tracks, { returns = [{ name: 'A-Reverb', devices: [] }], master = { name: 'Main', devices: [] } } = {}) {
  const chainOf = (p) => (typeof p.return_index === 'number' ? returns[p.return_index] : p.track_index === -1 ? master : tracks[p.track_index]);
  const describe = (t, index, kind) => ({
    index, kind, name: t.name, volume: t.volume ?? 0.85, pan: t.pan ?? 0, muted: t.muted ?? false, volume_db: t.volume_db ?? 0,
    devices: t.devices.map((d, i) => ({ index: i, name: d.name, class_name: d.class_name, active: d.active })),
  });
  const deviceAt = (p) => {
    const d = chainOf(p)?.devices[p.device_index];
    if (!d) throw new Error(`Device ${p.device_index} does not exist`);
    return d;
  };
  return commandRecorder({
    get_tracks: () => ({ tracks: tracks.map((t, i) => describe(t, i, 'track')), returns: returns.map((t, i) => describe(t, i, 'return')), master: describe(master, -1, 'master') }),
    get_routing: () => ({ tracks: tracks.map((t, i) => ({ index: i, name: t.name, sends: t.sends ?? [{ index: 0, name: 'A-Reverb', value: 0 }] })), returns: [], master: { sends: [] } }),
    get_device_parameters: (p) => ({ device: deviceAt(p).name, parameters: deviceAt(p).parameters.map((x, index) => ({ index, ...x, display: display(x) })) }),
    set_device_parameter: (p) => {
      const parameter = deviceAt(p).parameters.find((x) => x.name === p.parameter);
      if (!parameter) throw new Error(`No parameter ${p.parameter}`);
      parameter.value = p.value ?? Number(p.target_display);
      return { device: deviceAt(p).name, parameter: parameter.name, value: parameter.value, display: display(parameter) };
    },
    set_device_enabled: (p) => { deviceAt(p).active = p.enabled; return { enabled: p.enabled }; },
    load_device: (p) => {
      const chain = chainOf(p).devices;
      const at = p.before_device_index > 0 && p.before_device_index <= chain.length ? p.before_device_index : chain.length;
      chain.splice(at, 0, eq());
      return { device_index: at, devices: [] };
    },
    move_device: (p) => {
      const chain = chainOf(p).devices;
      const [moved] = chain.splice(p.device_index, 1);
      chain.splice(p.to_index, 0, moved);
      return { devices: [] };
    },
    delete_device: (p) => ({ deleted: chainOf(p).devices.splice(p.device_index, 1)[0].name }),
    set_track_volume: (p) => { const t = chainOf(p); t.volume = p.value ?? 0.5; return { value: t.volume }; },
    set_track_pan: (p) => { chainOf(p).pan = p.pan; return { pan: p.pan }; },
    set_track_mute: (p) => { if (p.track_index === -1) throw new Error('Main cannot be muted'); chainOf(p).muted = p.mute; return { muted: p.mute }; },
    set_send: (p) => ({ send: p.send_index, value: p.value ?? 0.5 }),
  }, { epoch: 1 });
}
