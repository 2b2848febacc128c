// Write tracking: every clip a tool writes becomes a WriteRecord that the
// Assistant tab shows as a card, with its own undo and rewrite.
import { isObject } from '../../../bridge/read.js';
import { byStartThenPitch } from '../../../music/noteHelpers.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';

const CREATES = new Set(['create_midi_clip', 'create_arrangement_clip']);
const START_TOLERANCE = 0.001;

const messageOf = (error) => (error instanceof Error ? error.message : String(error));

function recordOf(id, type, params) {
  const record = { id, track: numberOr(params.track_index, 0) };
  if (type === 'create_midi_clip') record.slot = numberOr(params.clip_index, 0);
  else record.start = numberOr(params.start, 0);
  record.name = textOr(params.name, '');
  record.length = numberOr(params.length, 4);
  record.notes = Array.isArray(params.notes) ? params.notes : [];
  record.replace = flagOr(params.replace, false);
  record.ok = false;
  return record;
}

async function previousOf(command, record) {
  try {
    const reply = await command('get_clip_notes', { track_index: record.track, clip_index: record.slot });
    const name = typeof reply?.name === 'string' ? reply.name : textOr(reply?.clip, '');
    return { name, length: numberOr(reply?.length, record.length), notes: Array.isArray(reply?.notes) ? reply.notes : [] };
  } catch {
    return null;
  }
}

const sorted = (notes) => notes.filter(isObject).slice().sort(byStartThenPitch);

// Whether Live's notes are still the ones written, whatever their order.
function sameNotes(written, now) {
  if (written.length !== now.length) return false;
  const a = sorted(written);
  const b = sorted(now);
  return a.length === b.length && a.every((note, at) => note.pitch === b[at].pitch
    && Math.abs(numberOr(note.start, 0) - numberOr(b[at].start, 0)) < START_TOLERANCE);
}

// command: the Assistant's command function to Live.
export function writeTracking(command) {
  let counter = 0;
  let toolWrites = null; // the running tool's list; none outside a tool run

  async function tracked(list, type, params) {
    counter += 1;
    const record = recordOf(`w${counter}`, type, params);
    if (type === 'create_midi_clip' && record.replace) record.previous = await previousOf(command, record);
    list.push(record);
    try {
      const result = await command(type, params);
      record.ok = true;
      return result;
    } catch (error) {
      record.error = messageOf(error);
      throw error;
    }
  }

  const cmd = (type, params = {}) => (toolWrites && CREATES.has(type) ? tracked(toolWrites, type, params) : command(type, params));

  function startWrites() {
    toolWrites = [];
  }

  function finishWrites() {
    const done = toolWrites ?? [];
    toolWrites = null;
    return done;
  }

  // A chat restored from storage keeps its cards by id: new ids go past them.
  function seedWriteIds(writes) {
    for (const write of writes ?? []) {
      const id = typeof write === 'string' ? write : write?.id;
      const match = typeof id === 'string' ? /^w(\d+)$/.exec(id) : null;
      if (match) counter = Math.max(counter, Number(match[1]));
    }
  }

  // "Replace slot", "Write to empty slot" and "Try again": a list of its own,
  // so a tool running meanwhile keeps its cards.
  async function rewriteCard(write, options = {}) {
    const own = [];
    try {
      await tracked(own, 'create_midi_clip', {
        track_index: write.track,
        clip_index: numberOr(options.slot, numberOr(write.slot, 0)),
        name: write.name,
        length: write.length,
        replace: flagOr(options.replace, false),
        notes: write.notes,
      });
    } catch {
      // the failed record says why
    }
    return own[0];
  }

  async function undoCard(write) {
    if (typeof write.slot !== 'number') throw new Error('Arrangement writes are undone in Live (Ctrl+Z).');
    const place = { track_index: write.track, clip_index: write.slot };
    const now = await command('get_clip_notes', place);
    if (!sameNotes(write.notes ?? [], Array.isArray(now?.notes) ? now.notes : [])) {
      throw new Error('The clip has been edited since; undo it in Live instead.');
    }
    if (write.previous) {
      const { name, length, notes } = write.previous;
      await command('create_midi_clip', { ...place, name, length, notes, replace: true });
      return 'Put back what was there.';
    }
    await command('delete_clip', place);
    return 'Removed the clip.';
  }

  return { cmd, startWrites, finishWrites, rewriteCard, undoCard, seedWriteIds };
}
