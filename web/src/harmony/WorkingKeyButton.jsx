import { useHarmonyState } from './workingKey.js';
import { WorkingKeyName } from './WorkingKeyName.jsx';

export const WORKING_KEY_TITLE = 'The key Harmony and Generate write in. Detect key sets it; click a key on the wheel, or pick one in Harmony, to override.';

// The header's working key; a click opens the Key tab.
export function WorkingKeyButton({ onOpen }) {
  const state = useHarmonyState();
  return (
    <button type="button" className="workkey" title={WORKING_KEY_TITLE} onClick={onOpen}>
      <span className="workkey__word">Key</span>
      <WorkingKeyName state={state} />
    </button>
  );
}
