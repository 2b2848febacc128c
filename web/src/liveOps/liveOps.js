// The page's operations on Live in one place, apart from React: the set it
// shows, the write target that follows Live's selection, the write and
// audition flows, and undo. The page shell mirrors the state and shows the
// messages through `messages` (replaceable, as the shell's toast callbacks).
import { traceLine } from '../bridge/wrappers.js';
import { startAudition, stopAudition } from './audition.js';
import { beatsPerBarOf, clipAt, emptySet, isMidiTrack, readClip, readSet, trackOf } from './setModel.js';
import { canWriteTo, isArrangementTarget, readSelection, sameTarget, targetClip, targetFromSelection } from './target.js';
import { playTarget, undoSteps, writeClip, writeClipEnvelope } from './writes.js';

const MAX_SLOT_INDEX = 63;

const errorText = (error) => (error instanceof Error ? error.message : String(error));

const noMessages = { show() {}, clear() {} };

// The first index above the target's slot that holds no clip, up to 63,
// whatever the track's slot count (the script refuses a slot that is not there).
export function freeSlotAbove(track, slot) {
  for (let m = slot + 1; m <= MAX_SLOT_INDEX; m += 1) if (!clipAt(track, m)) return m;
  return null;
}

export function createLiveOps({ messages = noMessages, trace = traceLine, now = () => performance.now() } = {}) {
  let state = {
    set: emptySet, target: null, clipNotes: null, busy: false, question: null, audition: null, heard: null,
  };
  let lastSeen = null;
  let clipKey = '';
  let starting = null; // an audition whose clip is being written
  const listeners = new Set();

  const update = (patch) => {
    state = { ...state, ...patch };
    for (const listener of [...listeners]) listener();
  };

  // The target clip's notes, read again when its slot, name or length change.
  function followTargetClip() {
    const { set, target } = state;
    const clip = targetClip(set, target);
    const key = clip && clip.isMidi ? `${target.track}:${target.slot}:${clip.name}:${clip.length}` : '';
    if (key === clipKey) return;
    clipKey = key;
    if (!key) {
      update({ clipNotes: null });
      return;
    }
    readClip(target.track, target.slot).then(
      (read) => key === clipKey && update({ clipNotes: { notes: read.notes, name: read.name, length: read.length } }),
      () => key === clipKey && update({ clipNotes: null }),
    );
  }

  function setTarget(target) {
    update({ target });
    followTargetClip();
  }

  function takeSet(set) {
    const lost = set.tracks.length > 0 && state.target && !trackOf(set, state.target.track);
    update({ set, ...(lost ? { target: null } : {}) });
    followTargetClip();
  }

  // A failed read keeps the picture the page has.
  async function refreshSet() {
    try {
      takeSet(await readSet());
    } catch {
      // kept
    }
  }

  function disconnect() {
    lastSeen = null;
    takeSet(emptySet);
  }

  // Only a change of Live's selection moves the target, and only onto a MIDI track.
  async function followSelection() {
    let seen;
    try {
      seen = targetFromSelection(await readSelection(), beatsPerBarOf(state.set));
    } catch {
      return;
    }
    if (sameTarget(seen, lastSeen)) return;
    lastSeen = seen;
    if (seen && isMidiTrack(state.set, seen.track)) setTarget(seen);
  }

  async function stopHearing() {
    const { audition } = state;
    if (!audition) return;
    update({ audition: null, heard: null });
    await stopAudition(audition);
    await refreshSet();
  }

  // An audition is over before anything is written, so neither its launch
  // nor its clean-up lands between a write and that write's Undo.
  async function settleAudition() {
    if (starting) await starting.catch(() => {});
    await stopHearing();
  }

  function askFirst(item, play, options, target, clip) {
    const track = trackOf(state.set, target.track);
    // Replace writes over the clip it asked about, wherever Live's selection
    // has moved the target since.
    const actions = [{ label: 'Replace', primary: true, run: () => write(item, play, { ...options, at: target, replace: true }) }];
    const free = freeSlotAbove(track, target.slot);
    if (free !== null) {
      actions.push({
        label: `Write to slot ${free + 1}`,
        run: () => {
          const moved = { track: target.track, slot: free, mode: 'session' };
          setTarget(moved);
          return write(item, play, { at: moved });
        },
      });
    }
    actions.push({ label: 'Cancel', run: () => {} });
    update({ question: { text: `Slot ${target.slot + 1} on ${track.name} has "${clip.name}".`, actions } });
  }

  async function write(item, play = false, options = {}) {
    const target = options.at ?? state.target;
    if (!canWriteTo(state.set, target) || state.busy) return;
    const track = trackOf(state.set, target.track);
    const ramps = item.ramps ?? [];
    const writesClip = item.notes.length > 0 || ramps.length === 0;
    const inTheWay = options.at ? null : targetClip(state.set, target);
    if (inTheWay && writesClip && !options.replace) {
      askFirst(item, play, options, target, inTheWay);
      return;
    }
    update({ question: null, busy: true });
    let undo = 0;
    let written = '';
    try {
      await settleAudition();
      if (writesClip) {
        const result = await writeClip(target, item.name, item.length, item.notes, options.replace === true, beatsPerBarOf(state.set));
        trace(`write ${item.name} -> track ${target.track} slot ${target.slot}: ${result.text}`);
        if (!result.ok) {
          api.messages.show(false, result.text);
          return;
        }
        undo += 1;
        written = result.text;
        api.messages.show(true, result.text, undo);
      } else if (!inTheWay) {
        api.messages.show(false, 'The envelope needs a clip in the selected slot; write one first.');
        return;
      }
      if (ramps.length > 0 && isArrangementTarget(target)) {
        api.messages.show(true, 'Clip envelopes are written for session clips only; the notes went into the arrangement.', undo);
      } else if (ramps.length > 0) {
        const envelopeText = `Wrote the ${ramps[0].ramp.parameter} envelope on slot ${target.slot + 1} of ${track.name}.`;
        for (const { device, ramp, display } of ramps) {
          await writeClipEnvelope(target, device, String(ramp.parameter), ramp.points, display === true);
          undo += 1;
          if (!writesClip) written = envelopeText;
        }
        if (!writesClip) api.messages.show(true, envelopeText, undo);
        else if (undo > 1) api.messages.show(true, written, undo);
      }
      if (play) await playTarget(target);
    } catch (error) {
      // What was written stays undoable: say so, and keep its Undo.
      api.messages.show(false, written ? `${written} ${errorText(error)}` : errorText(error), undo);
    } finally {
      update({ busy: false });
      await refreshSet();
    }
  }

  async function hear(notes, length, trackIndex) {
    const { set, target } = state;
    const track = trackOf(set, trackIndex ?? target?.track);
    if (!track || track.type !== 'midi' || notes.length === 0 || state.busy) return;
    api.messages.clear();
    await settleAudition();
    const keep = trackIndex === undefined && target && !isArrangementTarget(target) ? target.slot : null;
    const onEnd = (ended) => {
      if (state.audition === ended) stopHearing();
    };
    starting = startAudition(track, keep, notes, length, set.tempo, onEnd);
    try {
      const audition = await starting;
      update({ audition, heard: { notes, since: now(), tempo: set.tempo || 120 } });
      trace(`audition ${notes.length} notes on track ${track.index} slot ${audition.slot}`);
    } catch (error) {
      api.messages.show(false, errorText(error));
    } finally {
      starting = null;
    }
  }

  async function undoWrite(toast) {
    api.messages.clear();
    try {
      await undoSteps(toast.undo);
      api.messages.show(true, 'Undone in Live.');
    } catch (error) {
      api.messages.show(false, errorText(error));
    }
    await refreshSet();
  }

  const api = {
    messages,
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    refreshSet,
    disconnect,
    followSelection,
    setTarget,
    clearQuestion: () => update({ question: null }),
    write,
    hear,
    stopHearing,
    undoWrite,
  };
  return api;
}
