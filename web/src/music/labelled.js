// One row of a table of choices the page lists: an id, its label and its hint.
export const labelled = (id, label, hint) => Object.freeze({ id, label, hint });
