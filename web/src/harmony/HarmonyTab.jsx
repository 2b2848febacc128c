// The Harmony tab as the page shell wires it: the working key and the key it
// would suggest, and the shell's write, audition and Generate hand-over.
import { useCallback, useMemo } from 'react';
import { useKeyState } from '../bridge/stores.js';
import { beatsPerBarOf } from '../liveOps/setModel.js';
import { detectedKey } from './detectedKey.js';
import { HarmonyPanel } from './HarmonyPanel.jsx';
import { setHarmony, useHarmonyState } from './workingKey.js';

// `live` is the page's Live state (set, target clip, busy, audition, heard);
// `ops` its operations; `canWrite` and `destination` as the shell shows them.
export function HarmonyTab({ live, ops, canWrite, destination, onProgression, onNext }) {
  const harmony = useHarmonyState();
  const keyState = useKeyState();
  const detected = useMemo(() => detectedKey(keyState, live.clipNotes), [keyState, live.clipNotes]);
  const write = useCallback((name, length, notes, play) => ops.write({ name, length, notes }, play), [ops]);
  const hear = useCallback((notes, length) => ops.hear(notes, length), [ops]);
  return (
    <HarmonyPanel
      harmony={harmony}
      onHarmony={setHarmony}
      detected={detected}
      onWrite={write}
      canWrite={canWrite}
      busy={live.busy}
      hearing={live.audition !== null}
      heard={live.heard}
      onHear={hear}
      onStop={ops.stopHearing}
      destination={destination}
      beatsPerBar={beatsPerBarOf(live.set)}
      onProgression={onProgression}
      onNext={onNext}
    />
  );
}
