// The melodic and drum generators in one import, for the Generate tab and the
// Assistant's tools.
export * from './chordSource.js';
export * from './arp.js';
export * from './lead.js';
export * from './bass.js';
export * from './ornaments.js';
export * from './ramps.js';
export * from './drumKit.js';
export * from './drums.js';
export * from './section.js';
export * from './varySection.js';
export * from './choices.js';
