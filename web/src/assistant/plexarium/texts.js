// What the Assistant says when the sibling analyser's files do not give what
// a tool needs; the model reads these texts.
export const UNREACHABLE = "Plexarium' files could not be reached.";

export const NO_INSTANCE = 'No Plexarium instance is publishing. Plexarium 0.11.0 or newer must be on the tracks to read (and the bus), with Live playing. Name each instance after its track in Plexarium so the readings say which part is which.';

export const NO_REFERENCES = 'Plexarium has no reference snapshots yet: play a mix you like into Plexarium and capture it from its Compare menu.';

export const noSnapshot = (name, have) => `No Plexarium snapshot called ${name} (have: ${have.length ? have.join(', ') : 'none'})`;

export const noBus = (name, instances) => `No Plexarium on the mix bus${name ? ` called ${name}` : ''} (instances: ${instances.join(', ')}). Put one on the master, or name it with bus.`;

export const NO_LOOP = 'No loop brace set: select the range in Live and press Ctrl+L (Cmd+L).';
export const NOT_PLAYING = 'Live is not playing: start the section to judge (or pass range: loop, or play_from_bar).';

export const captureFailed = (error) => `Plexarium could not capture: ${error || 'unknown'}`;
export const noTaker = (target) => (target ? `No Plexarium instance called ${target} took the capture.` : 'No Plexarium instance took the capture.');

export const noEqTrack = (region, track) => `${region}: no track called ${track} (name the Plexarium instance after its track)`;

export const NO_MOVE = 'No move given: each move names a track (track_name, track_index, return_name or -1 for Main) and volume_db, pan, mute, send_index + send_db, or device_index with device_on or parameter + value / target_display.';

export function loudnessNote(loudness, matchedEmpty) {
  const louder = loudness > 0 ? 'louder' : 'quieter';
  const trim = Math.round(-loudness * 10) / 10 || 0;
  return `The move made the mix ${Math.abs(loudness)} LU ${louder}, and ${louder} reads as ${loudness > 0 ? 'better' : 'worse'} at first. `
    + 'Judge it by bands_matched_db (the tone with the level taken out)'
    + (matchedEmpty ? ': nothing changes there, so the move is mostly level' : '')
    + `; to hear it fairly, trim its fader by ${trim} dB and A/B.`;
}
