// Step 2: where the script is switched on in Live's own settings.
export function SwitchOnStep({ platform }) {
  return (
    <li className="live__step">
      <h3 className="live__step-title">Switch it on in Live</h3>
      <p className="live__text">
        Restart Live after installing. Open <b>{platform === 'macos' ? 'Settings' : 'Preferences'}</b>, then{' '}
        <b>Tempo &amp; MIDI</b> (<b>Link, Tempo &amp; MIDI</b> on Live 11). In an empty <b>Control Surface</b> row
        choose <b>TessivaLive</b>, and set its <b>Input</b> and <b>Output</b> to <b>None</b>. Leave your
        controllers' rows as they are.
      </p>
    </li>
  );
}
