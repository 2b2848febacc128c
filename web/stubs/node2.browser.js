// The client library's server-only agent tools have no place in a web page.
const unavailable = (what) => () => { throw new Error(`${what} is not available in a web page.`); };
export const runCommand = unavailable('Running commands');
export default {};
