// What the Assistant tab says in its chat view.
export const CHAT_NAME = 'Tessiva Assistant';
export const CHAT_FILE = 'Tessiva';
export const INTRO = 'The Tessiva Assistant reads the tracks, clips and your selection in Live, review a clip musically, and write arps, fills, breaks, risers, chord progressions and edits straight into session slots or the arrangement. What it writes shows up here as cards you can hear, undo, or move to another slot.';
export const placeholder = () => 'Describe what you want to hear, or ask about the set…';
export const SCOPE_TITLE = "Where a write goes when you say 'here': the slot selected in Live";
export const NO_SLOT = 'No slot selected';
export const STOPPED = 'Stopped. Anything already written stays in Live; Undo on its card takes it back.';
export const STARTERS = Object.freeze([
  "What's in this set?",
  'Review the clip in the selected slot',
  'Write a darker progression here',
  'Fill into the next bar on the drums, crash out',
  'Arp the pad chords onto Lead, sixteenths, two octaves',
  'Humanise the bass clip and drop it an octave',
]);
export const FOLLOW_UPS = Object.freeze(['Make it darker', 'Another take', 'A bass under it', 'A fill into it']);
export const isDone = (write) => write?.ok === true;
