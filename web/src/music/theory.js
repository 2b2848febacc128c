// The page's music vocabulary in one import: the Key, Harmony and Generate tabs
// and the Assistant's tools all read their theory from here.
export * from './notes.js';
export * from './noteHelpers.js';
export * from './keys.js';
export * from './spelling.js';
export * from './scales.js';
export * from './chordQualities.js';
export * from './diatonic.js';
export * from './roman.js';
export * from './progressions.js';
export * from './variations.js';
export * from './voicing.js';
export * from './renderProgression.js';
export * from './recognise.js';
