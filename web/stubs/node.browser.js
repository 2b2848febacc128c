// Server-only modules of the Anthropic client library have no place in a web page.
const unavailable = (what) => () => { throw new Error(`${what} is not available in a web page.`); };
export const readFile = unavailable('Reading files');
export const resolve = unavailable('Resolving file paths');
export default {};
