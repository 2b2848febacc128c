// The Generate tab's sentences: what a tool plays from, what a write will do,
// and the hint under the form.
import { barsText } from '../music/meter.js';
import { isMinorLike } from '../music/scales.js';
import { bassPatterns, leadPatterns, ornaments } from '../music/generators/index.js';
import { arpFigureHint } from './buildItem.js';

export const NO_TARGET_TITLE = 'Select a slot on a MIDI track in Live to hear or write';
export const NOTHING_TO_WRITE_TITLE = 'Nothing to write: these settings give no notes. The line above says what the tool needs.';

const quoted = (name) => `"${name}"`;

export function infoText(item, beatsPerBar, destination) {
  const count = item.notes.length;
  const notes = count > 0 ? ` · ${count} note${count === 1 ? '' : 's'}` : '';
  return `${item.name}${notes} · ${barsText(item.length, beatsPerBar)}, to ${destination}`;
}

// The loop the line tools play without a clip or a progression.
const loopOf = (scale) => (isMinorLike(scale.steps) ? 'i VI III VII' : 'I V vi IV');

function melodicAbout(kind, c) {
  const keyLabel = c.scale.name;
  if (kind === 'arp') {
    if (c.source) return `Arpeggiating ${quoted(c.source.name)} (${c.source.notes.length} notes); the arp follows its chord changes.`;
    if (c.progression) return `Arpeggiating Harmony's ${c.progression.name}, in ${keyLabel}. Pick a slot with a chord clip to follow that instead.`;
    if (c.held?.length) return `No clip in the slot, so the arp plays the Harmony chord (${c.held.length} notes).`;
    return 'Pick a slot with a chord clip, or choose a progression in Harmony, and the arp will follow it.';
  }
  if (c.source && !c.chordless) {
    return `A ${kind} ${kind === 'lead' ? 'over' : 'under'} the chords of ${quoted(c.source.name)}, in ${keyLabel}; write it to another track.`;
  }
  if (c.source) {
    const held = `${quoted(c.source.name)} holds no chords to follow, so the ${kind}`;
    if (c.progression) return `${held} plays ${kind === 'lead' ? 'over' : 'under'} Harmony's ${c.progression.name}, in ${keyLabel}.`;
    return `${held} plays over ${loopOf(c.scale)} in ${keyLabel}. Choose a progression in Harmony and it follows that.`;
  }
  if (c.progression) return `A ${kind} over Harmony's ${c.progression.name}, in ${keyLabel}. Pick a slot with a chord clip to follow that instead.`;
  const loop = loopOf(c.scale);
  return `No clip in the slot, so the ${kind} plays over ${loop} in ${keyLabel}. Choose a progression in Harmony, or a slot with a chord clip, and it follows that.`;
}

// c: {source (with notes) or null, chordless (the source holds no chords),
// progression, held, scale, item, kit: {trackName, drumRack, failed}}.
export function aboutText(kind, c) {
  switch (kind) {
    case 'arp':
    case 'lead':
    case 'bass':
      return melodicAbout(kind, c);
    case 'ornament': {
      if (!c.source) return "Pick a slot with a melody clip; the ornaments go on its longer notes, in Harmony's key.";
      const count = c.item.count ?? 0;
      return `Decorating the melody of ${quoted(c.source.name)} (its top notes) in ${c.scale.name}; ${count} ${count === 1 ? 'note gets' : 'notes get'} one.`;
    }
    case 'hats':
    case 'fill':
      if (c.kit.failed) return `Could not read the pads of ${c.kit.trackName}'s Drum Rack, so General MIDI drum notes (kick 36, snare 38).`;
      return c.kit.drumRack
        ? `Using the pads of ${c.kit.trackName}'s Drum Rack.`
        : 'No Drum Rack on this track, so General MIDI drum notes (kick 36, snare 38).';
    case 'break':
      return 'The groove thins for a few bars, then a fill brings it back. Drop it in before a section change.';
    case 'riser':
      return 'One held note for the whole run-up. Choose a device and the clip also opens its Frequency over the span, so an Auto Filter sweeps into the drop.';
    default:
      return 'An S-curve on one device parameter across a join, written as a clip envelope on the selected clip: flat, then the move, then flat again.';
  }
}

const HATS_HINT = 'Played, not stamped: the off-sixteenths sit late, the velocity rises and falls over two bars with no two hits alike, and the note lengths breathe with it, so a hat in gate mode opens and closes.';

const hintOf = (list, id) => (list.find((p) => p.id === id) ?? list[0]).hint;

export function formHint(kind, settings) {
  switch (kind) {
    case 'hats': return HATS_HINT;
    case 'lead': return hintOf(leadPatterns, settings.lead.pattern);
    case 'bass': return hintOf(bassPatterns, settings.bass.pattern);
    case 'ornament': return hintOf(ornaments, settings.ornament.kind);
    case 'arp': return arpFigureHint(settings.arp.mode);
    default: return '';
  }
}
