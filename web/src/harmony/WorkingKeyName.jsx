import { workingKeyCode, workingKeyLabel } from './workingKey.js';

// The working key as the header shows it: its label and, on the wheel's two
// scales, its Camelot code.
export function WorkingKeyName({ state }) {
  const code = workingKeyCode(state);
  return (
    <span className="workkey__name">
      <span className="workkey__label">{workingKeyLabel(state)}</span>
      {code && <span className="workkey__code">{code}</span>}
    </span>
  );
}
