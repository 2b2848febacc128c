// What the Generate tab reads from the target track: the Drum Rack's kit, and
// for Smooth the device's parameters and their display texts. An answer for
// inputs that have changed since it was asked is dropped.
import { useEffect, useMemo, useState } from 'react';
import { readDeviceParameters, readDrumPads, readParameterDisplay } from '../liveOps/deviceReads.js';
import { trackOf } from '../liveOps/setModel.js';
import { gmDrumNotes, matchDrumPads } from '../music/generators/drumKit.js';
import { displayValues } from './smoothParameter.js';

const NONE = Object.freeze([]);

// A read keyed by its inputs: the value only counts for the key it was read for.
function useKeyedRead(key, read, onValue) {
  const [state, setState] = useState({ key: null, value: undefined, failed: false });
  useEffect(() => {
    if (key === null) return undefined;
    let current = true;
    read().then(
      (value) => {
        if (!current) return;
        setState({ key, value, failed: false });
        onValue?.(value);
      },
      () => current && setState({ key, value: undefined, failed: true }),
    );
    return () => {
      current = false;
    };
    // `read` and `onValue` belong to the key.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key]);
  return state.key === key ? state : { key, value: undefined, failed: false };
}

// Another device put in the same place (a new kit, a device inserted before
// it) is another device to read.
const deviceKey = (track, device) => `${track.index}:${device.index}:${device.className}:${device.name}`;

export function useTargetReads({ set, target, smoothDevice, parameter, onParameters }) {
  const track = target ? trackOf(set, target.track) : null;
  const rack = track?.drumRack ?? null;
  const padsKey = track && rack ? deviceKey(track, rack) : null;
  const pads = useKeyedRead(padsKey, () => readDrumPads(track.index, rack.index));
  // Until this track's pads are in, and when they cannot be read, the kit is
  // General MIDI: never the kit of the track before.
  const kit = useMemo(() => (pads.value ? matchDrumPads(pads.value) : gmDrumNotes), [pads.value]);

  const smooth = track?.devices.find((d) => d.index === smoothDevice) ?? null;
  const device = smooth ? smooth.index : -1;
  const paramsKey = smooth && device >= 0 ? deviceKey(track, smooth) : null;
  const params = useKeyedRead(paramsKey, () => readDeviceParameters(track.index, device), onParameters);
  const parameters = params.value ?? NONE;

  const chosen = parameters.find((p) => p.name === parameter) ?? null;
  const displayKey = paramsKey && chosen ? `${paramsKey}:${chosen.name}:${chosen.min}:${chosen.max}` : null;
  const display = useKeyedRead(displayKey, () => readParameterDisplay(track.index, device, chosen.name, displayValues(chosen)));

  return {
    kit,
    kitInfo: { trackName: track?.name ?? '', drumRack: rack !== null, failed: pads.failed },
    parameters,
    display: display.value ?? null,
  };
}
