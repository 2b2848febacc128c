// The listening tools' own sentences; the model reads them.
export const NO_KEY = 'This Plexarium publishes no key reading; update to 0.12.0.';
export const SHORT_KEY = 'Less than 8 s heard: let it play longer for a steadier reading.';
export const noTakerOfRequest = (target) => `No Plexarium instance${target ? ` called ${target}` : ''} took the request.`;
export const UNFINISHED = 'Plexarium took the request but did not finish in time (was Live playing through the range?).';
export const noParts = (given) => `No parts to test${given.length ? ` called ${given.join(', ')}` : ''}.`;
export const SPREAD_WARNING = 'Two identical passes differ by more than 1.5 dB in some band: the section changes within a capture (give seconds a whole number of phrases, or loop-brace one) and small contributions there are not reported.';
export const lowMids = (adds) => (adds.length ? `Most low-mid (150-400 Hz) weight: ${adds.join(', ')}.` : 'No part adds 1.5 dB or more to the low-mids.');
export const fewParts = (instances) => `find_space needs Plexarium on the parts, not just the bus (instances: ${instances.join(', ')}). Load Plexarium on the groups and name each after its track.`;
export const noInstanceCalled = (part, have) => `No Plexarium instance called ${part} (have: ${have.join(', ')})`;
export const noKey = (key) => `No key track${key ? ` called ${key}` : ' (name it with key)'}.`;
export const NO_SIDECHAIN = 'No sidechained compressor is switched on (name the tracks to test with tracks).';
export const noneMeasured = (groups) => `duck_check reads the Plexarium on each group, named after it; none found for ${groups.join(', ')}.`;
export const NOT_MEASURED = 'No Plexarium named after these groups.';
export const ducks = (key, gain) => `ducks on ${key}: ${gain} dB louder when ${key} stops`;
export const noDucking = (key) => `no measurable ducking on ${key}: keyed to something else or nothing, or it plays between the hits (an offbeat bass the ducker has already let go of)`;
export const NOT_PLAYING_HERE = 'not playing here';
export const NO_SECTIONS = 'No sections to play: give sections or from_bar and to_bar, or set locators in Live.';
export const overCap = (a, b, minutes, tempo, cap) => `Bars ${a}-${b} take ${minutes} min at ${tempo} BPM, over max_minutes (${cap}): pass a shorter range or raise max_minutes.`;
export const BUS_READ_NOTHING = 'Plexarium on the bus read nothing while the song played (is Live\'s arrangement playing through it?).';
export const NO_MOVES = 'moves is a list of at least one move';
export const DUCK_NEXT = 'duck_check first (the group may already duck); then the sidechain tool, keyed from the short part';
export const noTrackForPart = (name) => `${name}: no track has this Plexarium' name`;
export const twoTracksForPart = (name) => `${name}: two tracks have this name, so this Plexarium cannot be matched to one of them`;
export const revertReason = {
  notShrunk: 'the clash did not shrink',
  newIssue: 'it made a new issue',
  elsewhere: 'it changed the tone away from the clash',
};
export const NO_COLLISIONS = 'Plexarium hears no collisions between the parts: nothing to fix.';
export const APPLY_NEXT = 'Say apply to make these moves, then listen and run mix_target again for the next step.';
export const ON_TARGET = 'Within 1.5 dB of the target in every region.';
