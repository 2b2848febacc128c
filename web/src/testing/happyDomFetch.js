// happy-dom wraps a fetched body in a web stream that goes on pushing after
// the reader cancels it, which throws "Controller is already closed" outside
// any test. A browser stops the download on cancel; so does this stream.
import FetchBodyUtility from 'happy-dom/lib/fetch/utilities/FetchBodyUtility.js';
import * as PropertySymbol from 'happy-dom/lib/PropertySymbol.js';

FetchBodyUtility.nodeToWebStream = (nodeStream) => {
  const stream = new ReadableStream({
    start(controller) {
      nodeStream.on('data', (chunk) => controller.enqueue(chunk));
      nodeStream.on('end', () => controller.close());
      nodeStream.on('error', (error) => controller.error(error));
    },
    cancel() {
      nodeStream.removeAllListeners('data');
      nodeStream.removeAllListeners('end');
      nodeStream.destroy();
    },
  });
  stream[PropertySymbol.nodeStream] = nodeStream;
  return stream;
};
