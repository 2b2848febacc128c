// The Anthropic client for web pages, made afresh per turn and per model
// list with the producer's key, and its failures turned into one sentence.
import Anthropic, { APIConnectionError, APIError } from '@anthropic-ai/sdk';
import { providerAddress } from './providerAddresses.js';
import { isObject } from './outsideJson.js';
import { plainText } from './replyText.js';
import { stoppedError } from './stopped.js';
import { cut } from './toolText.js';

export function anthropicClient(key) {
  return new Anthropic({
    apiKey: key,
    authToken: null,
    baseURL: providerAddress('anthropic'),
    dangerouslyAllowBrowser: true,
  });
}

// The client's own texts carry the whole reply as JSON; the producer is
// shown the provider's message, after its status.
export function anthropicFailure(error, signal) {
  if (signal?.aborted) return stoppedError();
  if (error instanceof APIConnectionError) return new Error(`Could not reach Anthropic: ${error.message}`);
  if (error instanceof APIError && error.status !== undefined) {
    const body = error.error;
    const said = isObject(body) && isObject(body.error) && typeof body.error.message === 'string' ? body.error.message : '';
    // A body that is not JSON (a proxy's error page) is the client's text
    // after the status: shown as the words the page holds.
    const prefix = `${error.status} `;
    const page = plainText(error.message.startsWith(prefix) ? error.message.slice(prefix.length) : error.message);
    const failure = new Error(`Anthropic ${error.status}: ${said || cut(page, 300)}`);
    failure.status = error.status;
    return failure;
  }
  return error instanceof Error ? error : new Error(String(error));
}
