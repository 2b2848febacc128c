// The compact picture of the set get_set gives the model, kept whole within
// what the model is shown of a result: over it, session clip lists fold into
// counts, then tracks into their names, and the picture says so.
import { isObject, list } from '../../../bridge/read.js';
import { pitchNames } from '../../../music/notes.js';
import { RESULT_ROOM } from '../shared/fitResult.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { barOfBeat } from '../shared/signature.js';

export const PICTURE_LIMIT = RESULT_ROOM;

const FOLDED = 'Session clip lists are folded into counts to fit; read a track with track_index for its clips.';
const NAMES_ONLY = 'Tracks are shown as index:name (session clip count) only, to fit; read a track with track_index for its devices and clips.';

const offText = (item) => (item?.active === false ? ' (off)' : '');

function sessionOf(info, beatsPerBar) {
  const root = info?.root_note;
  return {
    tempo: info?.tempo ?? null,
    signature: `${numberOr(info?.signature_numerator, 4)}/${numberOr(info?.signature_denominator, 4)}`,
    key: typeof root === 'number' ? `${pitchNames[((root % 12) + 12) % 12]} ${textOr(info?.scale_name)}`.trim() : null,
    playing: info?.is_playing === true,
    at_bar: barOfBeat(numberOr(info?.current_song_time, 0), beatsPerBar),
  };
}

function arrangementText(clips, beatsPerBar) {
  if (clips.length === 0) return undefined;
  const first = Math.min(...clips.map((c) => numberOr(c.start, 0)));
  const last = Math.max(...clips.map((c) => numberOr(c.end, numberOr(c.start, 0) + numberOr(c.length, 0))));
  return `${clips.length} clips, bars ${barOfBeat(first, beatsPerBar)}-${barOfBeat(last, beatsPerBar)}`;
}

function trackOf(track, sessionClips, arrangementClips, beatsPerBar) {
  const devices = list(track.devices);
  const instrument = devices.find((d) => d?.type === 'instrument');
  const record = { index: track.index, name: textOr(track.name), type: textOr(track.type) };
  if (instrument) record.instrument = `${textOr(instrument.name)}${offText(instrument)}`;
  record.devices = devices.length;
  if (track.muted === true) record.muted = true;
  if (sessionClips.length > 0) {
    record.session = sessionClips.map((c) => `${c.index}:${textOr(c.name)} (${numberOr(c.length, 0)})${c.playing === true ? ' ▶' : ''}`);
  }
  if (arrangementClips) {
    const text = arrangementText(arrangementClips, beatsPerBar);
    if (text) record.arrangement = text;
  }
  return record;
}


// replies: the six reads; arrangement is null when the script cannot read it.
export function compactPicture({ session, tracks, clips, arrangement, scenes, locators }, beatsPerBar, limit = PICTURE_LIMIT) {
  const fits = (picture) => JSON.stringify(picture).length <= limit;
  const clipsOf = new Map(list(clips?.tracks).map((t) => [t.index, list(t.clips)]));
  const arrangedOf = arrangement ? new Map(list(arrangement.tracks).map((t) => [t.index, list(t.clips)])) : null;
  const shown = list(tracks?.tracks).filter(isObject).map((track) => trackOf(
    track, clipsOf.get(track.index) ?? [], arrangedOf ? (arrangedOf.get(track.index) ?? []) : null, beatsPerBar,
  ));
  const picture = {
    session: sessionOf(session, beatsPerBar),
    tracks: shown,
    returns: list(tracks?.returns).filter(isObject).map((r, at) => ({
      return_index: at,
      name: textOr(r.name),
      chain: list(r.devices).map((d, i) => `${i}:${textOr(d?.name)}${offText(d)}`),
    })),
    scenes: list(scenes?.scenes).filter((s) => textOr(s?.name) !== '').map((s) => `${s.index}:${s.name}`),
    locators: list(locators?.locators).map((l) => `${textOr(l?.name)} @ bar ${barOfBeat(numberOr(l?.time, 0), beatsPerBar)}`),
  };
  if (fits(picture)) return picture;
  const folded = shown.map(({ session: slots, ...rest }) => (slots ? { ...rest, session_clips: slots.length } : rest));
  const foldedPicture = { ...picture, tracks: folded, note: FOLDED };
  if (fits(foldedPicture)) return foldedPicture;
  const names = folded.map(({ index, name, session_clips: count }) => `${index}:${name}${count ? ` (${count} clips)` : ''}`);
  return { ...picture, tracks: names, note: NAMES_ONLY };
}
