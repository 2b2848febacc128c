// The set's tracks after a successful test; the user picks the one this
// instance sits on to name the instance after it.
const CAPTION = 'Tracks in the set. A Tessiva tag marks tracks that have this plug-in. '
  + 'Pick the track this instance sits on to name it after the track.';

// What the Type column says: Live's own words for the kinds of track.
const TYPE_NAMES = { midi: 'MIDI', audio: 'Audio', group: 'Group', return: 'Return', master: 'Master' };
function typeName(track) {
  const type = track.kind === 'track' ? track.type ?? '' : track.kind;
  return TYPE_NAMES[type] ?? type.charAt(0).toUpperCase() + type.slice(1);
}

export function LiveTrackTable({ tracks, selfName, onAdopt }) {
  // Instance names are trimmed wherever they are set or compared.
  const self = (selfName ?? '').trim();
  return (
    <div className="live__tracks">
      <table>
        <caption>{CAPTION}</caption>
        <thead>
          <tr>
            <th scope="col">Track</th>
            <th scope="col">Type</th>
            <th scope="col">Devices</th>
            <th scope="col"><span className="sr-only">Name this instance</span></th>
          </tr>
        </thead>
        <tbody>
          {tracks.map((track) => {
            const isSelf = self !== '' && track.name.trim() === self;
            const devices = track.devices.map((device) => device.name).join(', ');
            return (
              <tr key={`${track.kind}-${track.index}`}>
                <td>
                  <span className="live__track">
                    <span className="live__swatch" style={{ backgroundColor: track.colour }} aria-hidden="true" />
                    <span className="live__track-name">{track.name}</span>
                    {track.muted && <span className="live__tag live__tag--dim">muted</span>}
                    {track.devices.some((device) => device.tessiva) && <span className="live__tag">Tessiva</span>}
                  </span>
                </td>
                <td>{typeName(track)}</td>
                <td>{devices || 'none'}</td>
                <td>
                  {/* Named with the track, so a screen reader tells one row's button from the next. */}
                  {isSelf
                    ? <button type="button" className="live__adopt" aria-pressed="true" aria-label={`This is me: ${track.name}`} disabled>This is me</button>
                    : (
                      <button type="button" className="live__adopt" aria-label={`I'm on this: ${track.name}`} onClick={() => onAdopt?.(track.name)}>
                        I'm on this
                      </button>
                    )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
