-- Each connection waits 10 ms after every answer: 10 connections make about
-- 1,000 requests a second while answers take well under 10 ms.
function delay()
  return 10
end
